#pragma once
// The "Summary Information" sheet's values, page by page, as the sheet shows
// them, what OK writes back into the document's summary and safekeeping
// record, and the list of entries its Print button prints. Every value is
// Windows-1252 text.

#include <QLocale>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "document/document_file.h"

namespace lawcrate {

struct SummaryPageValues {
    std::string application; // shown, never edited
    std::string author;
    std::string comments;
    std::string keywords; // these four are kept on the page, out of sight
    std::string title;
    std::string subject;
    std::string templateName;
};

struct SafekeepingPageValues {
    std::string dateSigned; // at most kSigningDateLimit characters
    std::string originalLocation;
    std::string reviewPlan;
};

struct CopiesPageValues {
    std::string copiesLocation;
    std::string copyRecipients;
};

// What the program keeps; the sheet only shows it.
struct StatisticsPageValues {
    std::string lastSavedBy;
    std::string revisionNumber;
    std::string totalEditingTime;
    std::string lastPrinted;
    std::string created;
    std::string lastSaved;
    std::string pageCount; // these four are kept on the page, out of sight
    std::string wordCount;
    std::string characterCount;
    std::string security;
};

struct SummarySheet {
    SummaryPageValues summary;
    SafekeepingPageValues safekeeping;
    CopiesPageValues copies;
    StatisticsPageValues statistics;

    bool operator==(const SummarySheet&) const = default;
};

inline constexpr std::size_t kSigningDateLimit = 35;

// The sheet over a document's summary; now and openedAt (FILETIMEs) give the
// editing time of this session.
SummarySheet ReadSummarySheet(const SummaryInformation& summary, std::uint64_t now,
                              std::uint64_t openedAt, const QLocale& locale = QLocale::system());

// Why OK or Print cannot take the sheet's values; nothing when they can.
std::optional<std::string> SummarySheetRefusal(const SummarySheet& sheet);

// Writes what the user may edit into the summary and its copies in the
// safekeeping record; the statistics are left alone. True when anything
// changed, which makes the document due a save.
bool ApplySummarySheet(const SummarySheet& sheet, DocumentContents& contents);

// The printed summary's entries, in their order.
inline constexpr std::size_t kSummaryPrintEntries = 17;
std::array<std::string, kSummaryPrintEntries> SummaryPrintList(const SummarySheet& sheet);

} // namespace lawcrate
