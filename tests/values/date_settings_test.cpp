/*
 * Checks how a separator, a short-date picture and a long-date picture compile into DateSettings,
 * and how LoadDateSettings reads them from an IniFile. Pictures it cannot use leave the default
 * DateSettings in place. The results are then checked through FormatLongDate and ParseDate.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdlib.h>
#include <string>
#include <unistd.h>

#include "platform/ini_file.h"
#include "values/date.h"
#include "values/date_settings.h"

namespace lawcrate {
namespace {

// A fixed clock in October 1997 makes a two-digit year such as 97 resolve the same on every run.
const FixedClock in1997(1997, 10, 3);

TEST(DateSettings, UnusableSettingsFallBackToTheUsualOnes) {
    const DateSettings usual;
    EXPECT_EQ(compileDateSettings("/", "M/d/yy", "MMMM dd, yyyy"), usual);
    EXPECT_EQ(compileDateSettings("", "", ""), usual);
    EXPECT_EQ(compileDateSettings("/", "M/d/yy", "dddd"), usual);
    EXPECT_EQ(compileDateSettings("/", "M/d/yy", "d MMMM y"), usual) << "one y is no year";
    EXPECT_EQ(compileDateSettings("/", "M/d/yy", "'d MMMM yyyy'"), usual) << "all quoted";
    // Pictures are cut after 49 characters: here the year goes.
    const std::string padding(42, '.');
    // "d MMMM " is 7 characters. With 42 dots the year starts at character 50 and is cut off,
    // while 38 dots end the year at character 49 and it is kept.
    EXPECT_EQ(compileDateSettings("/", "M/d/yy", "d MMMM " + padding + "yyyy"), usual);
    EXPECT_NE(compileDateSettings("/", "M/d/yy", "d MMMM " + padding.substr(4) + "yyyy"), usual);
}

TEST(DateSettings, ShortDateOrder) {
    struct Case {
        const char* separator;
        const char* picture;
        ShortDateOrder order;
        char separatorUsed;
    };
    using enum ShortDateOrder;
    // When the picture does not give three pieces naming day, month and year once each, the order
    // falls back to MonthFirst and the separator to '/', whatever separator was passed.
    const Case cases[] = {
        {"/", "M/d/yy", MonthFirst, '/'},
        {".", "dd.MM.yyyy", DayFirst, '.'},
        {"-", "yyyy-MM-dd", YearFirst, '-'},
        {"/", "dd.MM.yyyy", DayFirst, '/'}, // no separator in it: any other character splits
        {"/", "yy MM dd", YearFirst, '/'},
        {".", "d. M. yyyy", DayFirst, '.'},
        {"-", "yyyy/MM", MonthFirst, '/'},     // two pieces
        {".", "dd.MM.dd", MonthFirst, '/'},    // no year
        {".", "dd.MMx.yyyy", MonthFirst, '/'}, // a piece that names nothing
        {".", "dd.MM.yyyy.dd", MonthFirst, '/'},
        {".", "ddMMyyyy", MonthFirst, '/'},
        {"", "", MonthFirst, '/'},
    };
    for (const Case& c : cases) {
        const DateSettings settings = compileDateSettings(c.separator, c.picture, "");
        EXPECT_EQ(settings.shortDateOrder, c.order) << c.picture;
        EXPECT_EQ(settings.separator, c.separatorUsed) << c.picture;
    }
}

TEST(DateSettings, LongPictureCompilesToPartsAndLiteralWords) {
    // The weekday and its comma give no part and no lead. Each part keeps its letter count and the
    // quoted text after it, and MMM selects short month names.
    const DateSettings spanish = compileDateSettings("/", "d/M/yy", "dddd, d' de 'MMM' de 'yyyy");
    EXPECT_EQ(spanish.longDateLead, "");
    const std::vector<LongDatePart> parts = {
        {DateComponent::Day, 1, " de "},
        {DateComponent::Month, 3, " de "},
        {DateComponent::Year, 4, ""},
    };
    EXPECT_EQ(spanish.longDateParts, parts);
    EXPECT_EQ(spanish.monthStyle, MonthStyle::ShortName);
    // literalWords joins the text between the parts: here the two quoted " de ", and below the
    // lead "On " with both unquoted slashes.
    EXPECT_EQ(spanish.literalWords, " de  de ");

    const DateSettings numeric = compileDateSettings("/", "M/d/yy", "  'On 'MM/dd/yyyy");
    EXPECT_EQ(numeric.longDateLead, "On ");
    EXPECT_EQ(numeric.monthStyle, MonthStyle::TwoDigits);
    EXPECT_EQ(numeric.literalWords, "On //");
}

// A scratch folder with a settings file in it, removed afterwards.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = ::testing::TempDir() + "date-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(folder_.data()), nullptr);
        path_ = folder_ + "/lawcrate.ini";
    }
    void TearDown() override {
        // The file goes first because rmdir removes only an empty folder.
        std::remove(path_.c_str());
        ::rmdir(folder_.c_str());
    }
    IniFile write(const std::string& text) const {
        // Binary mode keeps CRLF line ends as written, and the temporary stream closes at the end
        // of the statement, before the file is loaded.
        std::ofstream(path_, std::ios::binary) << text;
        return IniFile::load(path_);
    }

    std::string folder_;
    std::string path_;
};

TEST_F(SettingsFile, RegionalSettingsReplaceTheUsualOnes) {
    // Section and key names match in any case, spaces around '=' and ';' comment lines are
    // allowed. The regional LongDate, not the one under Application Preferences, formats the date.
    const IniFile ini = write("[Application Preferences]\r\n"
                              "LongDate=yyyy MMMM d\r\n"
                              "\r\n"
                              "[regional]\r\n"
                              "; how dates are written here\r\n"
                              "dateseparator = .\r\n"
                              "ShortDate=dd.MM.yyyy\r\n"
                              "LONGDATE=d. MMMM yyyy\r\n");
    const DateSettings settings = LoadDateSettings(ini);
    EXPECT_EQ(settings.separator, '.');
    EXPECT_EQ(settings.shortDateOrder, ShortDateOrder::DayFirst);
    const Date date = MakeDate(3, 15, 1997, in1997);
    EXPECT_EQ(FormatLongDate(date, settings), "15. March 1997");
    EXPECT_EQ(ParseDate("15.3.97", Date(), settings, in1997), date);
}

TEST_F(SettingsFile, MissingOrUnusableKeysKeepTheUsualOnes) {
    // With no file, or with pictures naming no full date, every setting stays the default.
    EXPECT_EQ(LoadDateSettings(IniFile::load(path_)), DateSettings{}) << "no file";
    EXPECT_EQ(LoadDateSettings(write("[Regional]\nShortDate=d\nLongDate=MMMM\n")), DateSettings{});

    const DateSettings onlyLong = LoadDateSettings(write("[Regional]\nLongDate=d MMMM yyyy\n"));
    EXPECT_EQ(onlyLong.separator, '/');
    EXPECT_EQ(onlyLong.shortDateOrder, ShortDateOrder::MonthFirst);
    EXPECT_EQ(FormatLongDate(MakeDate(3, 15, 1997, in1997), onlyLong), "15 March 1997");
}

} // namespace
} // namespace lawcrate
