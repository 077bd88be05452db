/*
 * Builds and keeps up the records a document file carries besides its text: the header naming its
 * template, the summary information, the numbered safe-keeping strings and the page margins. A new
 * document takes its records from its template, and each save refreshes them and counts editing
 * time and revisions. The stream writer then puts all of them into the compound file's root
 * storage. Times are FILETIMEs, in 100-nanosecond units.
 */
#include "document/document_file.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/compound_file.h"
#include "template/template_file.h"
#include "values/date.h"

namespace lawcrate {

namespace {

// 100-nanosecond units from 1601-01-01 to 1970-01-01.
constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

// The date of a FILETIME where the user is: the day it is there.
std::string dateText(std::uint64_t fileTime) {
    // Times before 1970 cannot become a time_t here and give an empty date, as does a failed
    // local-time conversion.
    if (fileTime < kUnixEpochAsFileTime) return "";
    const auto seconds = static_cast<std::time_t>((fileTime - kUnixEpochAsFileTime) / 10000000ULL);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "";
    return FormatLongDate(MakeDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900));
}

} // namespace

void RecordPrinted(DocumentContents& doc, std::uint64_t now) {
    doc.summary.lastPrinted = now;
    doc.safeKeeping.resize(kSafeKeepingStrings);
    doc.safeKeeping[9] = dateText(now);
}

namespace {

std::string baseName(const std::string& fileName) {
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept; only the last extension is removed, so "a\b.c.CSI" gives "b.c".
    std::string name = fileName.substr(fileName.find_last_of("/\\") + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

std::uint64_t FileTimeOf(std::chrono::system_clock::time_point t) {
    const auto since1970 =
        std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
    // Microseconds times 10 are 100-nanosecond units, so any precision finer than a microsecond is
    // lost.
    return kUnixEpochAsFileTime + static_cast<std::uint64_t>(since1970) * 10;
}

DocumentContents NewDocumentContents(const Template& t, const std::string& templateFileName,
                                     const std::string& profileName, std::uint64_t now) {
    DocumentContents doc;
    const std::string file = templateFileName.substr(templateFileName.find_last_of("/\\") + 1);
    doc.header.templateName = baseName(file);
    doc.header.documentType = t.info().title;
    doc.header.templateTime = t.info().templateDate;
    doc.header.profileName = profileName;
    doc.summary.author = profileName;
    doc.summary.templateName = file;
    doc.summary.created = now;
    doc.summary.pageCount = 1;
    doc.summary.applicationName = kApplicationTitle;
    doc.safeKeeping[5] = file;
    doc.safeKeeping[10] = dateText(now);
    doc.safeKeeping[12] = "1";
    doc.safeKeeping[15] = kApplicationTitle;
    auto twips = [](const Measurement& m) {
        // Clamped to fit a 16-bit field: a negative margin becomes 0, and 40000 twips becomes
        // 32767.
        return static_cast<std::int16_t>(std::clamp(m.twips(), 0, 32767));
    };
    doc.margins = {twips(t.info().leftMargin), twips(t.info().topMargin),
                   twips(t.info().rightMargin), twips(t.info().bottomMargin)};
    return doc;
}

void UpdateForSave(DocumentContents& doc, const Template& t, const std::string& templateFileName,
                   const SaveCircumstances& save) {
    DocumentHeader& h = doc.header;
    h.headerVersion = 3;
    h.layoutVersion = 2;
    h.reservedA = 1;
    h.reservedB = 2;
    h.templateName = baseName(templateFileName);
    h.documentType = t.info().title;
    h.templateTime = t.info().templateDate;
    h.mode = static_cast<std::uint16_t>(save.mode);
    // An empty profile name keeps the one already in the header.
    if (!save.profileName.empty()) h.profileName = save.profileName;

    const std::uint64_t now = save.now, openedAt = save.openedAt;
    doc.safeKeeping.resize(kSafeKeepingStrings);
    SummaryInformation& s = doc.summary;
    s.lastSaved = now;
    // Only the time since openedAt is added, and nothing at all when the clock reads earlier than
    // openedAt.
    if (now > openedAt) s.totalEditingTime += now - openedAt;
    doc.safeKeeping[11] = dateText(now);
    // 100-nanosecond units divided by 600000000 give whole minutes: 54000000000 units are "90
    // min".
    char minutes[32];
    std::snprintf(minutes, sizeof minutes, "%lu min",
                  static_cast<unsigned long>(s.totalEditingTime / 600000000ULL));
    doc.safeKeeping[8] = minutes;
    // An empty or non-numeric revision reads as 0, so the first save writes "1"; "4" becomes "5".
    const unsigned long revision = std::strtoul(s.revisionNumber.c_str(), nullptr, 10);
    s.revisionNumber = std::to_string(revision + 1);
    s.lastSavedBy = s.author;
    doc.safeKeeping[7] = s.revisionNumber;
    doc.safeKeeping[6] = doc.safeKeeping[2];
}

void WriteDocumentStreams(const DocumentContents& doc, const Template& t, CompoundStorage& root) {
    root.createStream(kContentsStream).replace(Bytes(doc.rtf.begin(), doc.rtf.end()));
    WriteHeader(doc.header, root);
    WriteSummaryInformation(doc.summary, root);
    WriteSafeKeeping(doc.safeKeeping, root);
    SaveInterviewState(t.info().ruleBase, root);
    if (doc.interview) SavePersistentInterview(*doc.interview, root);
    // Layout version 1 leaves the preview state out; UpdateForSave sets version 2, so contents
    // that pass through it always get one.
    if (doc.header.layoutVersion != 1) WritePreviewState(doc.margins, t, root);
}

} // namespace lawcrate
