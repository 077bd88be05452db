// The "Summary Information" sheet without its window: the values shown, what
// OK writes back, and the entries Print prints.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

#include "app/summary_sheet.h"
#include "app/summary_text_forms.h"
#include "document/document.h"
#include "support/bundled_templates.h"
#include "support/recording_notifier.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// A FILETIME counts 100-nanosecond ticks, so a minute is 60 × 10,000,000 = 600,000,000 ticks.
constexpr std::uint64_t kMinute = 600000000ULL;
// 2024-01-15 17:30:45 UTC as a FILETIME.
constexpr std::uint64_t kWinterAfternoonUtc = 133498134450000000ULL;

// The process's time zone set for one test and put back after it.
class FixedTimeZone : public ::testing::Test {
  protected:
    // Keeps any TZ value to put back later. The rule set here is five hours behind UTC in winter
    // and four in summer, as the cases below expect. tzset makes the C library reread TZ.
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
        ::tzset();
    }
    // Restores the saved TZ, or removes it when there was none, then calls tzset again so later
    // tests see the process's own zone.
    void TearDown() override {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    // Empty when TZ was unset, which TearDown keeps apart from a TZ set to an empty string.
    std::optional<std::string> saved_;
};

using SummaryTextForms = FixedTimeZone;

TEST_F(SummaryTextForms, DatesAreShownInLocalTimeAndNeverWhenZero) {
    // A fixed locale keeps the short date and time forms the same whatever the machine's locale.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const struct {
        std::uint64_t fileTime;
        LocalDateTime local;
        const char* text;
    } cases[] = {
        {kWinterAfternoonUtc, {2024, 1, 15, 12, 30, 45}, "1/15/24 12:30 PM"},
        // Daylight saving time: four hours behind.
        {kWinterAfternoonUtc + 170ULL * 24 * 60 * kMinute,
         {2024, 7, 3, 13, 30, 45},
         "7/3/24 1:30 PM"},
        // Early in the morning in Greenwich is the evening before here, a leap day.
        {133537356000000000ULL, {2024, 2, 29, 22, 0, 0}, "2/29/24 10:00 PM"},
        // Before 1970.
        {116444736000000000ULL - 24ULL * 60 * kMinute,
         {1969, 12, 30, 19, 0, 0},
         "12/30/69 7:00 PM"},
    };
    // In the last case, 116444736000000000 is the FILETIME of 1 January 1970 UTC. A day less is 31
    // December 00:00 UTC, which is 19:00 on the 30th five hours behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // First case: 17:30:45 UTC less the five-hour winter offset is 12:30:45 local, and the
        // text form drops the seconds.
        EXPECT_EQ(LocalTimeOfFileTime(c.fileTime), c.local);
        EXPECT_EQ(FileTimeText(c.fileTime, us), c.text);
    }
    EXPECT_EQ(FileTimeText(0, us), "") << "0 means never";
}

TEST_F(SummaryTextForms, EditingTimeAddsTheTimeSinceOpeningInWholeMinutes) {
    // Editing time is the stored ticks plus now − opened, shown in whole minutes rounded down: 5
    // stored minutes plus 2.99 minutes since opening give 7 min.
    const std::uint64_t opened = kWinterAfternoonUtc;
    // In the last case the expected figure is (2^64 − 2) / 600,000,000 rounded down. The total
    // stays at the top of the range instead of wrapping to a small number, and the ten session
    // minutes do not show.
    const struct {
        std::uint64_t stored, now;
        const char* text;
    } cases[] = {
        {0, opened, "0 min"},
        {0, opened + kMinute - 1, "0 min"},
        {5 * kMinute, opened + 2 * kMinute + kMinute * 99 / 100, "7 min"},
        {90 * kMinute, opened, "90 min"},
        // A clock set back counts nothing for this session.
        {3 * kMinute, opened - 10 * kMinute, "3 min"},
        // A damaged file's huge time does not wrap round.
        {std::numeric_limits<std::uint64_t>::max() - 1, opened + 10 * kMinute, "30744573456 min"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EditingTimeText(c.stored, c.now, opened), c.text);
    }
}

TEST_F(SummaryTextForms, CountsAreTheirThirtyTwoBitsUnsigned) {
    EXPECT_EQ(CountText(0), "0");
    EXPECT_EQ(CountText(1234), "1234");
    // The signed value is read as 32 unsigned bits, so −1 shows as 2^32 − 1 = 4294967295.
    EXPECT_EQ(CountText(-1), "4294967295");
}

// Every property with a value of its own, so that a mix-up shows.
SummaryInformation everyPropertySet() {
    // Each property gets a distinct value, and lastPrinted is left at 0 so that the never-printed
    // form is checked too.
    SummaryInformation s;
    s.title = "the title";
    s.subject = "the subject";
    s.author = "Ann Author";
    s.keywords = "the keywords";
    s.comments = "Some comments";
    s.templateName = "PMNOTE.CSI";
    s.lastSavedBy = "Sam Saver";
    s.revisionNumber = "12";
    s.totalEditingTime = 42 * kMinute;
    s.lastPrinted = 0;
    s.created = kWinterAfternoonUtc;
    s.lastSaved = kWinterAfternoonUtc + 60 * kMinute;
    s.pageCount = 3;
    s.wordCount = 456;
    s.characterCount = 7890;
    s.applicationName = "Lawcrate";
    s.security = 1;
    s.dateSigned = "March 3, 2024";
    s.originalLocation = "Bank box 7";
    s.reviewPlan = "Every spring";
    s.copiesLocation = "Desk drawer";
    s.copyRecipients = "Bob\r\nCarol";
    return s;
}

TEST_F(SummaryTextForms, ThePrintListCarriesEachPropertyUnderItsLabel) {
    const SummaryInformation s = everyPropertySet();
    // Now is five minutes after opening, so the 42 stored minutes show as 47. Created is 17:30:45
    // UTC, shown as 12:30 PM local, and lastSaved is an hour later.
    const SummarySheet sheet = ReadSummarySheet(s, s.lastSaved + 5 * kMinute, s.lastSaved,
                                                QLocale(QLocale::English, QLocale::UnitedStates));
    // Each copies value is an entry of its own, indented two blanks under a label entry that ends
    // in two blanks. Keywords, title and subject stay in the sheet but are not printed.
    const std::array<std::string, kSummaryPrintEntries> expected = {
        "Application:  Lawcrate",
        "Author:  Ann Author",
        "Comments:  Some comments",
        "Template:  PMNOTE.CSI",
        "Date Signed:  March 3, 2024",
        "Location:  Bank box 7",
        "Review:  Every spring",
        "My copies of this document are located:  ",
        "  Desk drawer",
        "I have given a copy of this document to:  ",
        "  Bob\r\nCarol",
        "Last saved by:  Sam Saver",
        "Revision number:  12",
        "Total Editing time:  47 min",
        "Last Printed:  ",
        "Created:  1/15/24 12:30 PM",
        "Last Saved:  1/15/24 1:30 PM",
    };
    EXPECT_EQ(SummaryPrintList(sheet), expected);
    // The counts the sheet keeps out of sight.
    EXPECT_EQ(sheet.statistics.pageCount, "3");
    EXPECT_EQ(sheet.statistics.wordCount, "456");
    EXPECT_EQ(sheet.statistics.characterCount, "7890");
    EXPECT_EQ(sheet.statistics.security, "1");
    EXPECT_EQ(sheet.summary.keywords, "the keywords");
    EXPECT_EQ(sheet.summary.title, "the title");
    EXPECT_EQ(sheet.summary.subject, "the subject");
}

// A document made from a bundled template, as the New command makes it.
class NewDocumentSheet : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps concurrent test processes from sharing one
        // folder.
        dir_ = fs::path(::testing::TempDir()) / ("summary_sheet_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // The bundled template is written under the name PMNOTE.CSI, and its folder becomes the
        // template folder before the document is made from it.
        testing::writeFile(dir_ / "PMNOTE.CSI", testing::bundledTemplateBytes("PMNOTE"));
        Document::Settings settings;
        settings.templateFolders = {dir_.string()};
        doc_ = std::make_unique<Document>(notifier_, host_, settings);
        ASSERT_TRUE(doc_->NewDocument((dir_ / "PMNOTE.CSI").string()));
    }
    void TearDown() override {
        doc_.reset();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    testing::RecordingNotifier notifier_;
    DocumentHost host_;
    std::unique_ptr<Document> doc_;
};

TEST_F(NewDocumentSheet, ShowsTheProgramTheTemplateRevisionZeroAndTheMinutesSinceCreation) {
    // A new document's opening time is nonzero. With now set 7.5 minutes later, the sheet shows 7
    // min, whole minutes rounded down.
    const std::uint64_t created = doc_->openedAt();
    ASSERT_NE(created, 0u);
    const SummarySheet sheet =
        ReadSummarySheet(doc_->contents().summary, created + 7 * kMinute + kMinute / 2, created);
    EXPECT_EQ(sheet.summary.application, "Lawcrate");
    EXPECT_EQ(sheet.summary.templateName, "PMNOTE.CSI");
    EXPECT_EQ(sheet.statistics.revisionNumber, "0");
    EXPECT_EQ(sheet.statistics.totalEditingTime, "7 min");
    EXPECT_NE(sheet.statistics.created, "") << "made now";
    EXPECT_EQ(sheet.statistics.lastSaved, "") << "never saved";
    EXPECT_EQ(sheet.statistics.lastPrinted, "") << "never printed";
}

TEST_F(NewDocumentSheet, OkWritesTheEditedValuesToTheSummaryAndTheSafekeepingRecordOnly) {
    DocumentContents& contents = doc_->contents();
    // Statistics get values of their own, so any write to them would show against the copy taken
    // below.
    contents.summary.lastSavedBy = "Sam Saver";
    contents.summary.revisionNumber = "4";
    contents.summary.totalEditingTime = 9 * kMinute;
    contents.summary.lastPrinted = kWinterAfternoonUtc;
    contents.summary.wordCount = 77;
    // Safekeeping strings 6 to 16 have no field in the sheet; OK must carry them through
    // untouched.
    for (std::size_t i = 6; i <= 16; ++i)
        contents.safeKeeping[i] = "kept " + std::to_string(i);
    const DocumentContents before = contents;

    SummarySheet sheet = ReadSummarySheet(contents.summary, doc_->openedAt(), doc_->openedAt());
    // The first value is the application shown on the sheet; the comparison below shows that
    // applicationName is not written back from it.
    sheet.summary = {"Another program", "Ann Author", "Line one\r\nLine two", "keys", "A title",
                     "A subject",       "OTHER.CSI"};
    sheet.safekeeping = {"June 1, 2024", "Bank box 7", "Each spring"};
    sheet.copies = {"Desk drawer", "Bob and Carol"};
    // What the statistics page shows is never written back.
    sheet.statistics.lastSavedBy = "Somebody";
    sheet.statistics.revisionNumber = "99";
    sheet.statistics.totalEditingTime = "1000 min";
    sheet.statistics.wordCount = "5";

    // Returns true because values changed; applying an unedited sheet returns false, as the next
    // test shows.
    EXPECT_TRUE(ApplySummarySheet(sheet, contents));

    const SummaryInformation& s = contents.summary;
    EXPECT_EQ(s.author, "Ann Author");
    EXPECT_EQ(s.comments, "Line one\r\nLine two");
    EXPECT_EQ(s.keywords, "keys");
    EXPECT_EQ(s.title, "A title");
    EXPECT_EQ(s.subject, "A subject");
    EXPECT_EQ(s.templateName, "OTHER.CSI");
    EXPECT_EQ(s.dateSigned, "June 1, 2024");
    EXPECT_EQ(s.originalLocation, "Bank box 7");
    EXPECT_EQ(s.reviewPlan, "Each spring");
    EXPECT_EQ(s.copiesLocation, "Desk drawer");
    EXPECT_EQ(s.copyRecipients, "Bob and Carol");
    // Properties 8 to 16, 18 and 19 as they were.
    SummaryInformation statisticsOnly = s;
    statisticsOnly.title = before.summary.title;
    statisticsOnly.subject = before.summary.subject;
    statisticsOnly.author = before.summary.author;
    statisticsOnly.keywords = before.summary.keywords;
    statisticsOnly.comments = before.summary.comments;
    statisticsOnly.templateName = before.summary.templateName;
    statisticsOnly.dateSigned = before.summary.dateSigned;
    statisticsOnly.originalLocation = before.summary.originalLocation;
    statisticsOnly.reviewPlan = before.summary.reviewPlan;
    statisticsOnly.copiesLocation = before.summary.copiesLocation;
    statisticsOnly.copyRecipients = before.summary.copyRecipients;
    EXPECT_EQ(statisticsOnly, before.summary);

    // The record mirrors the sheet. Strings 0 to 5 are title, subject, author, keywords, comments
    // and template, and 6 to 16 are unchanged. Strings 17 to 21 are the signing date, location,
    // review plan, copies location and recipients.
    const std::vector<std::string> expected = {
        "A title",     "A subject",    "Ann Author",   "keys",       "Line one\r\nLine two",
        "OTHER.CSI",   "kept 6",       "kept 7",       "kept 8",     "kept 9",
        "kept 10",     "kept 11",      "kept 12",      "kept 13",    "kept 14",
        "kept 15",     "kept 16",      "June 1, 2024", "Bank box 7", "Each spring",
        "Desk drawer", "Bob and Carol"};
    EXPECT_EQ(contents.safeKeeping, expected);
}

TEST_F(NewDocumentSheet, OkWithNothingEditedChangesNothing) {
    const DocumentContents before = doc_->contents();
    const SummarySheet sheet =
        ReadSummarySheet(before.summary, doc_->openedAt() + kMinute, doc_->openedAt());
    // A sheet read and applied unedited must report no change and leave both summary and record
    // equal to before.
    EXPECT_FALSE(ApplySummarySheet(sheet, doc_->contents()));
    EXPECT_EQ(doc_->contents().summary, before.summary);
    EXPECT_EQ(doc_->contents().safeKeeping, before.safeKeeping);
}

TEST(SummarySheetApply, AShortSafekeepingRecordIsCompletedAndCountsAsAChange) {
    DocumentContents contents;
    // Title a and subject b match strings 0 and 1, but string 2 is overwritten by the empty
    // author. The record grows to kSafeKeepingStrings, and the call reports a change.
    contents.safeKeeping = {"a", "b", "c"};
    SummarySheet sheet = ReadSummarySheet(contents.summary, 0, 0);
    sheet.summary.title = "a";
    sheet.summary.subject = "b";
    EXPECT_TRUE(ApplySummarySheet(sheet, contents));
    ASSERT_EQ(contents.safeKeeping.size(), kSafeKeepingStrings);
    EXPECT_EQ(contents.safeKeeping[0], "a");
    EXPECT_EQ(contents.safeKeeping[1], "b");
    EXPECT_EQ(contents.safeKeeping[2], "");
}

TEST(SummarySheetApply, TheSigningDateTakesAtMostThirtyFiveCharacters) {
    SummarySheet sheet;
    // Thirty-five characters are accepted and thirty-six are refused with the message below;
    // SummarySheetRefusal returns nothing for an acceptable sheet.
    sheet.safekeeping.dateSigned = std::string(35, 'x');
    EXPECT_EQ(SummarySheetRefusal(sheet), std::nullopt);
    sheet.safekeeping.dateSigned += 'x';
    EXPECT_EQ(SummarySheetRefusal(sheet), "Please enter no more than 35 characters.");
}

} // namespace
} // namespace lawcrate
