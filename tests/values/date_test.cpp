/*
 * Checks the Date value, which holds a Julian day number and is null at zero or below, and the
 * calendar functions around it. MakeDate and SplitDate convert between month, day, year and that
 * number, and MakeDate takes a clock so it can place two-digit years. ParseDate reads typed text
 * using DateSettings, a reference date and a clock. FormatLongDate and FixZeroYear work on text.
 * Results are compared as yyyy-mm-dd strings through ymd, so a failure prints a date.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "values/date.h"

namespace lawcrate {
namespace {

// "1997-03-15", or "no date"; failures then read as dates.
std::string ymd(Date date) {
    if (date.isNull()) return "no date";
    const DateParts p = SplitDate(date);
    // 48 bytes leave room for any int year, sign included, plus month, day and dashes.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", p.year, p.month, p.day);
    return buffer;
}

const FixedClock in1997(1997, 10, 3);

// Weekdays run from 1 for Monday to 7 for Sunday: 2000-01-01, a Saturday, is 6. Years count a year
// 0 and use the Gregorian rules before 1582 too, so 11/25/-4713 is day 1 and 6/3/5874898 is the
// last day an int32 holds.
TEST(Calendar, JulianDayNumbersAndWeekdays) {
    struct Case {
        int month, day, year;
        std::int32_t julianDay;
        int weekday;
    };
    const Case cases[] = {
        {1, 1, 2000, 2451545, 6}, {12, 31, 1999, 2451544, 5}, {2, 29, 2000, 2451604, 2},
        {3, 1, 2000, 2451605, 3}, {10, 15, 1582, 2299161, 5}, {7, 4, 1776, 2369916, 4},
        {1, 1, 1900, 2415021, 1}, {6, 15, 1997, 2450615, 7},  {12, 31, 9999, 5373484, 5},
        {1, 1, 100, 1757585, 5},  {11, 25, -4713, 1, 2},      {6, 3, 5874898, INT32_MAX, 2},
    };
    for (const Case& c : cases) {
        const Date date = MakeDate(c.month, c.day, c.year, in1997);
        EXPECT_EQ(date.julianDay(), c.julianDay) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(Weekday(date), c.weekday) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(SplitDate(date), (DateParts{c.month, c.day, c.year})) << c.julianDay;
    }
}

// Every day of a span must split into the day after the previous one, and
// come back to its own number.
void expectConsecutiveDays(std::int32_t first, std::int32_t last) {
    DateParts previous = SplitDate(Date(first));
    // The counter is 64-bit, so reaching INT32_MAX on the last span ends the loop instead of
    // overflowing.
    for (std::int64_t day = std::int64_t{first} + 1; day <= last; ++day) {
        const auto jd = static_cast<std::int32_t>(day);
        const DateParts p = SplitDate(Date(jd));
        // Each day must be the next day, the first of the next month, or January 1 after a
        // December 31, which checks month lengths and leap days without a table.
        const bool nextDay =
            p.year == previous.year && p.month == previous.month && p.day == previous.day + 1;
        const bool nextMonth =
            p.year == previous.year && p.month == previous.month + 1 && p.day == 1;
        const bool nextYear =
            p.year == previous.year + 1 && p.month == 1 && p.day == 1 && previous.month == 12;
        ASSERT_TRUE(nextDay || nextMonth || nextYear) << "day " << jd;
        if (p.year < 0 || p.year > 99) { // two-digit years go through the century window
            ASSERT_EQ(MakeDate(p.month, p.day, p.year, in1997).julianDay(), jd);
        }
        previous = p;
    }
}

TEST(Calendar, SplitDateIsTheInverseOfMakeDate) {
    // This span crosses 1582 and the century years from 1600 to 2400, whose leap rules differ.
    expectConsecutiveDays(MakeDate(1, 1, 1580, in1997).julianDay(),
                          MakeDate(12, 31, 2420, in1997).julianDay());
    expectConsecutiveDays(1, 3000);                     // before year 0
    expectConsecutiveDays(INT32_MAX - 1000, INT32_MAX); // the last dates that fit
}

TEST(Calendar, LeapYears) {
    // Every fourth year is a leap year, except century years not divisible by 400, and year 0 and
    // negative years follow the same rule.
    const std::pair<int, bool> cases[] = {{1900, false}, {2000, true},  {1996, true},
                                          {1997, false}, {2100, false}, {2400, true},
                                          {0, true},     {-4, true},    {-100, false}};
    for (const auto& [year, leap] : cases)
        EXPECT_EQ(IsLeapYear(year), leap) << year;
}

TEST(Calendar, DatesThatDoNotExistAreNoDate) {
    struct Case {
        int month, day, year;
    };
    // Beside months and days out of range, 11/24/-4713 is the day before day 1 and 6/4/5874898 the
    // day after INT32_MAX. Extreme ints must not wrap into real dates.
    const Case cases[] = {
        {2, 29, 1900},   {2, 30, 2000},     {4, 31, 1997},      {13, 1, 1997},      {0, 1, 1997},
        {1, 0, 1997},    {1, -1, 1997},     {-1, 1, 1997},      {11, 24, -4713},    {6, 4, 5874898},
        {1, 1, INT_MAX}, {12, 31, INT_MIN}, {INT_MIN, 1, 1997}, {1, INT_MAX, 1997},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(MakeDate(c.month, c.day, c.year, in1997).isNull())
            << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(ymd(MakeDate(2, 29, 2000, in1997)), "2000-02-29");
}

TEST(Calendar, TwoDigitYearsTakeTheNearestCentury) {
    struct Case {
        int thisYear;
        int typed;
        int year;
    };
    // The table expects a two-digit year to stay in the clock's century when at most 50 years
    // away, and otherwise to move a century toward the clock. In 1997, 46 is 2046 and 47 is 1947;
    // in 2060, 5 is 2105 and 10 is 2010.
    const Case cases[] = {
        {1997, 5, 2005},  {1997, 46, 2046}, {1997, 47, 1947}, {1997, 0, 2000},
        {1997, 99, 1999}, {1997, 96, 1996}, {2024, 74, 2074}, {2024, 75, 1975},
        {2060, 5, 2105},  {2060, 10, 2010}, {2000, 50, 2050}, {2000, 51, 1951},
    };
    for (const Case& c : cases) {
        const FixedClock clock(c.thisYear, 6, 1);
        EXPECT_EQ(SplitDate(MakeDate(3, 1, c.typed, clock)).year, c.year)
            << c.typed << " in " << c.thisYear;
    }
    // 96 becomes 1996, a leap year, so February 29 is valid.
    EXPECT_EQ(ymd(MakeDate(2, 29, 96, in1997)), "1996-02-29");
    // Three digits are a year as it stands.
    EXPECT_EQ(SplitDate(MakeDate(3, 1, 100, in1997)).year, 100);
}

TEST(Calendar, NoDateStaysNoDate) {
    // A default date, a negative number and INT32_MIN are all null. Every operation on them gives
    // null, zero or an empty string.
    for (const Date none : {Date(), Date(-5), Date(INT32_MIN)}) {
        EXPECT_TRUE(none.isNull());
        EXPECT_EQ(SplitDate(none), DateParts{});
        EXPECT_EQ(Weekday(none), 0);
        EXPECT_TRUE(none.plusDays(1).isNull());
        EXPECT_EQ(FormatLongDate(none, DateSettings{}), "");
    }
}

TEST(Calendar, DifferenceAndArithmetic) {
    const Date y2000 = MakeDate(1, 1, 2000, in1997);
    const Date y2001 = MakeDate(1, 1, 2001, in1997);
    EXPECT_EQ(y2001 - y2000, 366);
    EXPECT_EQ(y2000 - y2001, -366);
    EXPECT_LT(y2000, y2001);
    // The difference is 64-bit, since INT32_MAX minus INT32_MIN does not fit in 32 bits.
    EXPECT_EQ(Date(INT32_MAX) - Date(INT32_MIN), std::int64_t{INT32_MAX} - INT32_MIN);
    EXPECT_EQ(y2000.plusDays(366), y2001);
    EXPECT_EQ(y2001.plusDays(-366), y2000);
    EXPECT_TRUE(y2000.plusDays(-y2000.julianDay()).isNull()); // day 0
    EXPECT_EQ(Date(INT32_MAX - 1).plusDays(1), Date(INT32_MAX));
    // Stepping past either end gives null instead of wrapping, even by INT64_MAX or INT64_MIN
    // days.
    EXPECT_TRUE(Date(INT32_MAX).plusDays(1).isNull());
    EXPECT_TRUE(y2000.plusDays(INT64_MAX).isNull());
    EXPECT_TRUE(y2000.plusDays(INT64_MIN).isNull());
}

TEST(Calendar, TodayComesFromTheClock) {
    EXPECT_EQ(ymd(Today(FixedClock(2024, 2, 29))), "2024-02-29");
    // 2023 had no February 29, so a clock reading it gives no date.
    EXPECT_EQ(ymd(Today(FixedClock(2023, 2, 29))), "no date");
    // The system clock's date, whichever side of midnight the call fell on.
    const LocalDateTime before = systemClock().now();
    const DateParts today = SplitDate(Today());
    const LocalDateTime after = systemClock().now();
    EXPECT_TRUE(today == (DateParts{before.month, before.day, before.year}) ||
                today == (DateParts{after.month, after.day, after.year}));
}

// Typed dates, read with the settings and today of the case.
struct ParseCase {
    const char* text;
    const char* expected;
};

// Each text is parsed with the given settings and reference date and a clock on 1997-10-03. june15
// is a reference whose month differs from the clock's.
class ParseDateTest : public ::testing::Test {
  protected:
    void expectAll(const DateSettings& settings, Date reference,
                   std::initializer_list<ParseCase> cases) const {
        for (const ParseCase& c : cases)
            EXPECT_EQ(ymd(ParseDate(c.text, reference, settings, today)), c.expected)
                << "\"" << c.text << "\"";
    }

    const FixedClock today{1997, 10, 3};
    const Date june15 = MakeDate(6, 15, 1997, today);
};

TEST_F(ParseDateTest, MonthFirst) {
    const DateSettings settings = compileDateSettings("/", "M/d/yy", "MMMM dd, yyyy");
    // With the June 15 reference, a lone number is a day of June 1997 and a missing year is 1997,
    // while TODAY in any case comes from the clock. Month names read in either order and in any
    // case.
    expectAll(settings, june15,
              {
                  {"3/15/97", "1997-03-15"},
                  {"3/15", "1997-03-15"},
                  {"20", "1997-06-20"},
                  {" 7 ", "1997-06-07"},
                  {"March 15, 1997", "1997-03-15"},
                  {"15 mar 1997", "1997-03-15"},
                  {"march 15", "1997-03-15"},
                  {"3-15-1847", "1847-03-15"},
                  {"3/15/5", "2005-03-15"},
                  {"3/15/47", "1947-03-15"},
                  {"2/29/96", "1996-02-29"},
                  {"TODAY", "1997-10-03"},
                  {"today", "1997-10-03"},
                  {"2/30/97", "no date"},
                  {"March", "no date"},
                  {"3/15/00", "no date"}, // FixZeroYear's business
                  {"", "no date"},
                  {"   ", "no date"},
                  {"0", "no date"},
                  {"x", "no date"},
                  {"today!", "no date"},
                  {"20,", "no date"}, // trailing spaces are fine, trailing marks are not
                  {"3/15/", "no date"},
                  {"99999/99999/99999", "no date"},
                  // Minus signs, a year of more than four digits, and text
                  // after the year make no date.
                  {"-1/-1/-1", "no date"},
                  {"3/-15/1997", "no date"},
                  {"3 -15 1997", "no date"},
                  {"1/1/1e9", "no date"},
                  {"3/15/1997x", "no date"},
                  {"1/1/99999", "no date"},
                  {"1/1/32768", "no date"},
                  {"12/31/9999", "9999-12-31"},
                  {"3 - 15 - 1997", "1997-03-15"},
                  {"3/15/1997  ", "1997-03-15"},
              });
}

TEST_F(ParseDateTest, MissingPartsComeFromTodayWithoutAReference) {
    const DateSettings settings;
    // With a null reference the clock's date stands in, so a lone 20 falls in October.
    expectAll(settings, Date(), {{"20", "1997-10-20"}, {"3/15", "1997-03-15"}});
}

TEST_F(ParseDateTest, DayFirst) {
    const DateSettings settings = compileDateSettings(".", "dd.MM.yyyy", "d. MMMM yyyy");
    // 3.15.97 fails because day-first order makes 15 the month, while other separators such as '/'
    // still split.
    expectAll(settings, june15,
              {
                  {"15.3.97", "1997-03-15"},
                  {"15.3", "1997-03-15"},
                  {"3.15.97", "no date"},
                  {"15/3/1997", "1997-03-15"},
                  {"15 March 1997", "1997-03-15"},
                  {"March 15 1997", "1997-03-15"}, // a month name says which is which
                  {"20", "1997-06-20"},
              });
}

TEST_F(ParseDateTest, YearFirst) {
    const DateSettings settings = compileDateSettings("-", "yyyy-MM-dd", "MMMM d, yyyy");
    // A two-digit first number is a year placed by the century window, and two numbers alone are
    // month then day.
    expectAll(settings, june15,
              {
                  {"1997-3-15", "1997-03-15"},
                  {"97-3-15", "1997-03-15"},
                  {"1997 Mar 15", "1997-03-15"},
                  {"3-15", "1997-03-15"},
                  {"3/15/1997", "1997-03-15"}, // last number too big for a day: month first
                  {"1997-15-3", "no date"},
                  {"20", "1997-06-20"},
              });
}

TEST_F(ParseDateTest, MonthNamesNeedTwoLettersAndAreTriedFromDecember) {
    const DateSettings settings;
    // Names are tried from December down to January, and the first that begins with the typed
    // letters wins: Ma is May, Ju is July and Au is August. One letter, or letters past the full
    // name, give no date.
    expectAll(settings, june15,
              {
                  {"Ma 5", "1997-05-05"},
                  {"Mar 5", "1997-03-05"},
                  {"Ju 5", "1997-07-05"},
                  {"Jun 5", "1997-06-05"},
                  {"J 5", "no date"},
                  {"Ap 5", "1997-04-05"},
                  {"Au 5", "1997-08-05"},
                  {"DECEMBER 5", "1997-12-05"},
                  {"September 5", "1997-09-05"},
                  {"Septembers 5", "no date"},
                  {"Foo 5", "no date"},
              });
}

TEST_F(ParseDateTest, WordsOfTheLongDateArePassedOver) {
    const DateSettings spanish = compileDateSettings("/", "dd/MM/yyyy", "d' de 'MMMM' de 'yyyy");
    // The picture's quoted " de " words are passed over while reading, leaving 15, mar and 1997.
    expectAll(spanish, june15, {{"15 de mar de 1997", "1997-03-15"}});
    // Elsewhere "de" is the start of December, and the rest does not read.
    expectAll(DateSettings{}, june15, {{"15 de mar de 1997", "no date"}});
}

TEST(FixZeroYear, OnlyALastComponentOfZerosBecomes2000) {
    struct Case {
        const char* text;
        const char* result;
        bool changed;
    };
    // Only a last component of one or two zeros after earlier components changes. A lone 0 or 00,
    // three zeros, or nothing after the last separator stay as they are, and the return says
    // whether the text changed.
    const Case cases[] = {
        {"1/1/00", "1/1/2000", true},
        {"1/1/0", "1/1/2000", true},
        {"Jan 1, 00", "Jan 1, 2000", true},
        {"1/1/2000", "1/1/2000", false},
        {"1/1/1900", "1/1/1900", false},
        {"1/1/05", "1/1/05", false},
        {"1/1/000", "1/1/000", false},
        {"1/1/", "1/1/", false},
        {"10", "10", false},
        {"100", "100", false},
        {"0", "0", false},
        {"00", "00", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(FixZeroYear(text), c.changed) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(FixZeroYear, MakesAZeroYearReadable) {
    std::string text = "1/1/00";
    FixZeroYear(text);
    // Without FixZeroYear, 1/1/00 gives no date, as the MonthFirst cases show.
    EXPECT_EQ(ymd(ParseDate(text, Date(), DateSettings{}, in1997)), "2000-01-01");
}

TEST(FormatLongDate, FollowsThePicture) {
    struct Case {
        const char* picture;
        const char* shown;
    };
    // Weekday parts print nothing and leading spaces are dropped. Six Ms still mean the full name,
    // yy still prints four digits, and a picture without a day falls back to "MMMM dd, yyyy".
    const Case cases[] = {
        {"MMMM dd, yyyy", "January 05, 1997"},
        {"dddd, MMMM dd, yyyy", "January 05, 1997"},
        {"d MMM yyyy", "5 Jan 1997"},
        {"MM/dd/yy", "01/05/1997"},
        {"M-d-yyyy", "1-5-1997"},
        {"MMMMMM d yyyy", "January 5 1997"},
        {"  d. MMMM yyyy", "5. January 1997"},
        {"d' de 'MMMM' de 'yyyy", "5 de January de 1997"},
        {"'Day 'd' of 'MMMM, yyyy", "Day 5 of January, 1997"},
        {"MMMM d, yyyy (dddd)", "January 5, 1997 ()"},
        {"yyyy.MM.dd", "1997.01.05"},
        {"MMMM yyyy", "January 05, 1997"}, // no day: the usual picture
    };
    const Date date = MakeDate(1, 5, 1997, in1997);
    for (const Case& c : cases)
        EXPECT_EQ(FormatLongDate(date, compileDateSettings("/", "M/d/yy", c.picture)), c.shown)
            << c.picture;
}

TEST(FormatLongDate, YearsShowAllTheirDigits) {
    const DateSettings settings = compileDateSettings("/", "M/d/yy", "d MMM yy");
    // A five-digit year is printed whole although the picture asks for yy.
    EXPECT_EQ(FormatLongDate(MakeDate(12, 31, 12345, in1997), settings), "31 Dec 12345");
    EXPECT_EQ(FormatLongDate(MakeDate(9, 30, 2005, in1997), settings), "30 Sep 2005");
}

} // namespace
} // namespace lawcrate
