#pragma once
// A saved document: one compound file whose root storage holds the text as
// RTF ("Contents"), the header, the summary information, the safekeeping
// record, the interview's state, the preview state and (in streams of its
// own) the answer store. Writing puts every stream in its order; the caller
// flushes the answer store into the same storage and commits the file once,
// so a save is whole or not at all.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/document_streams.h"
#include "document/summary_information.h"
#include "interview/interview_persistence.h"

namespace lawcrate {

class CompoundStorage;
class Template;

inline constexpr const char* kApplicationTitle = "Lawcrate";

struct DocumentContents {
    std::string rtf;
    DocumentHeader header;
    SummaryInformation summary;
    std::vector<std::string> safeKeeping = std::vector<std::string>(kSafeKeepingStrings);
    Margins margins;
    std::optional<PersistentInterview> interview; // when the interview window exists
};

// The contents of a new document made from a template (its file name, the
// profile in use and the time now as a FILETIME).
DocumentContents NewDocumentContents(const Template& t, const std::string& templateFileName,
                                     const std::string& profileName, std::uint64_t now);

struct SaveCircumstances {
    std::uint64_t now = 0;      // FILETIME
    std::uint64_t openedAt = 0; // when the document was opened, created or last saved
    ApplicationMode mode = ApplicationMode::Interview; // the mode the document is in
    std::string profileName;                           // the profile in use; none keeps the file's
};

// The changes a save makes: the header made current from the template (its
// file name, title and time stamp, our layout and versions), the mode and
// profile; last saved, editing time, revision and last saved by in the
// summary and the safekeeping record.
void UpdateForSave(DocumentContents& doc, const Template& t, const std::string& templateFileName,
                   const SaveCircumstances& save);

// Writes "Contents", the header, the summary, the safekeeping record, the
// interview state of the template's rule base, the persistent interview (when
// there is one) and the preview state, in that order.
void WriteDocumentStreams(const DocumentContents& doc, const Template& t, CompoundStorage& root);

// A print job reached a printer (or a PDF file) at now: the summary's last
// printed time and its text in the safekeeping record.
void RecordPrinted(DocumentContents& doc, std::uint64_t now);

// FILETIME of a system clock time.
std::uint64_t FileTimeOf(std::chrono::system_clock::time_point t);

} // namespace lawcrate
