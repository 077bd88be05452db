/*
 * Moves values between a document's SummaryInformation and the Summary Information sheet.
 * ReadSummarySheet copies the editable strings and formats the statistics for display.
 * SummarySheetRefusal reports the one length limit the sheet enforces. ApplySummarySheet writes
 * the editable values back into the summary and mirrors them at fixed positions of the safekeeping
 * string record. SummaryPrintList builds the printed entries from a sheet.
 */
#include "app/summary_sheet.h"

#include "app/summary_text_forms.h"

namespace lawcrate {

namespace {

// Where the safekeeping record keeps its copy of each value the sheet edits.
enum SafeKeepingPosition : std::size_t {
    // Positions 6 to 16 are not named here. ApplySummarySheet leaves whatever the record holds
    // there, or the empty strings that resizing adds.
    kTitleCopy = 0,
    kSubjectCopy = 1,
    kAuthorCopy = 2,
    kKeywordsCopy = 3,
    kCommentsCopy = 4,
    kTemplateCopy = 5,
    kDateSignedCopy = 17,
    kOriginalLocationCopy = 18,
    kReviewPlanCopy = 19,
    kCopiesLocationCopy = 20,
    kCopyRecipientsCopy = 21,
};

} // namespace

SummarySheet ReadSummarySheet(const SummaryInformation& s, std::uint64_t now,
                              std::uint64_t openedAt, const QLocale& locale) {
    SummarySheet sheet;
    // Braced in SummaryPageValues' member order: application, author, comments, keywords, title,
    // subject, template.
    sheet.summary = {s.applicationName, s.author,  s.comments,    s.keywords,
                     s.title,           s.subject, s.templateName};
    sheet.safekeeping = {s.dateSigned, s.originalLocation, s.reviewPlan};
    sheet.copies = {s.copiesLocation, s.copyRecipients};
    // The statistics become display strings. The editing time includes this session, dates are
    // local and formatted by the locale, and counts are shown unsigned.
    sheet.statistics = {s.lastSavedBy,
                        s.revisionNumber,
                        EditingTimeText(s.totalEditingTime, now, openedAt),
                        FileTimeText(s.lastPrinted, locale),
                        FileTimeText(s.created, locale),
                        FileTimeText(s.lastSaved, locale),
                        CountText(s.pageCount),
                        CountText(s.wordCount),
                        CountText(s.characterCount),
                        CountText(s.security)};
    return sheet;
}

std::optional<std::string> SummarySheetRefusal(const SummarySheet& sheet) {
    // The limit counts bytes, which for Windows-1252 text are characters: 35 passes and 36 is
    // refused.
    if (sheet.safekeeping.dateSigned.size() > kSigningDateLimit)
        return "Please enter no more than " + std::to_string(kSigningDateLimit) + " characters.";
    return std::nullopt;
}

bool ApplySummarySheet(const SummarySheet& sheet, DocumentContents& contents) {
    // These copies, taken before any write, are the baseline for the return value.
    const SummaryInformation summaryBefore = contents.summary;
    const std::vector<std::string> safeKeepingBefore = contents.safeKeeping;

    // The application name and the statistics are never written back.
    SummaryInformation& s = contents.summary;
    s.title = sheet.summary.title;
    s.subject = sheet.summary.subject;
    s.author = sheet.summary.author;
    s.keywords = sheet.summary.keywords;
    s.comments = sheet.summary.comments;
    s.templateName = sheet.summary.templateName;
    s.dateSigned = sheet.safekeeping.dateSigned;
    s.originalLocation = sheet.safekeeping.originalLocation;
    s.reviewPlan = sheet.safekeeping.reviewPlan;
    s.copiesLocation = sheet.copies.copiesLocation;
    s.copyRecipients = sheet.copies.copyRecipients;

    // A record read from a damaged or foreign file may be short.
    std::vector<std::string>& k = contents.safeKeeping;
    // A longer record keeps its length. Growing a short one counts as a change in the return
    // value, because the record then differs from its copy.
    if (k.size() < kSafeKeepingStrings) k.resize(kSafeKeepingStrings);
    k[kTitleCopy] = s.title;
    k[kSubjectCopy] = s.subject;
    k[kAuthorCopy] = s.author;
    k[kKeywordsCopy] = s.keywords;
    k[kCommentsCopy] = s.comments;
    k[kTemplateCopy] = s.templateName;
    k[kDateSignedCopy] = s.dateSigned;
    k[kOriginalLocationCopy] = s.originalLocation;
    k[kReviewPlanCopy] = s.reviewPlan;
    k[kCopiesLocationCopy] = s.copiesLocation;
    k[kCopyRecipientsCopy] = s.copyRecipients;

    // Example: OK with nothing edited returns false on a full-length record, but true on a record
    // shorter than kSafeKeepingStrings.
    return !(s == summaryBefore) || k != safeKeepingBefore;
}

// Title, subject, keywords and the four counts are not printed.
std::array<std::string, kSummaryPrintEntries> SummaryPrintList(const SummarySheet& sheet) {
    const SummaryPageValues& summary = sheet.summary;
    const StatisticsPageValues& statistics = sheet.statistics;
    // The two copies values each follow a fixed heading entry, so the 17 entries carry 15 values.
    return {
        "Application:  " + summary.application,
        "Author:  " + summary.author,
        "Comments:  " + summary.comments,
        "Template:  " + summary.templateName,
        "Date Signed:  " + sheet.safekeeping.dateSigned,
        "Location:  " + sheet.safekeeping.originalLocation,
        "Review:  " + sheet.safekeeping.reviewPlan,
        "My copies of this document are located:  ",
        "  " + sheet.copies.copiesLocation,
        "I have given a copy of this document to:  ",
        "  " + sheet.copies.copyRecipients,
        "Last saved by:  " + statistics.lastSavedBy,
        "Revision number:  " + statistics.revisionNumber,
        "Total Editing time:  " + statistics.totalEditingTime,
        "Last Printed:  " + statistics.lastPrinted,
        "Created:  " + statistics.created,
        "Last Saved:  " + statistics.lastSaved,
    };
}

} // namespace lawcrate
