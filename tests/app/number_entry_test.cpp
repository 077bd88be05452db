/*
 * Tests for the number-box helpers. They cover formatting amounts, reading typed text back loosely
 * (ParseAmount) and strictly (ReadAmount, IsNumberText), building rules for each field kind,
 * checking a box when focus leaves it, adding and stripping currency and percent signs, stepping
 * by fifty, and sorting typed keys. Most tests are tables of cases run in a loop under
 * SCOPED_TRACE, so a failure names its row. One test feeds FormatAmount and AddNumberSigns output
 * back into CheckNumberBox and ReadAmount, so formatting and checking must agree on the same
 * separators.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/number_entry.h"

namespace lawcrate {
namespace {

// Separators as the cases below use them: ',' marks decimals and '.' groups thousands, so
// 1234567.5 shows as "1.234.567,50".
const NumberSeparators kContinental{',', '.', '$'};

// Shorthand that forwards to NumberBoxRulesFor. Money defaults to false, so most rows give only
// the kind and the decimals.
NumberBoxRules Rules(FieldKind kind, int decimals, bool money = false) {
    return NumberBoxRulesFor(kind, decimals, money);
}

// The rows show these rules. Zeros past two decimals are dropped: 1234.5 with 4 decimals shows
// "1,234.50". Zero shows as a bare "0" whatever the decimal count, and NaN or 1e-12 also give "0".
// A negative amount keeps its minus, but -0.001 rounds to "0.00".
TEST(NumberEntry, FormatAmount) {
    const struct {
        double value;
        int decimals;
        NumberSeparators seps;
        std::string shown;
    } cases[] = {
        {2500.25, 2, {}, "2,500.25"},
        {2500.25, 3, {}, "2,500.25"}, // trailing zeros go down to two decimals
        {2500.25, 0, {}, "2,500"},
        {1234.5678, 4, {}, "1,234.5678"},
        {1234.5, 4, {}, "1,234.50"},
        {2345.678, 2, {}, "2,345.68"},
        {1.5, 11, {}, "1.50"}, // more than 10 decimals count as 2
        {1.5, -3, {}, "2"},
        {0, 2, {}, "0"},
        {0, 7, {}, "0"},
        {1e-12, 2, {}, "0"},
        {1e12, 2, {}, "0"},
        {999999999.5, 0, {}, "0"},
        {std::numeric_limits<double>::quiet_NaN(), 2, {}, "0"},
        {-1234.5, 2, {}, "-1,234.50"},
        {-0.001, 2, {}, "0.00"},
        {999, 2, {}, "999.00"},
        {1000, 2, {}, "1,000.00"},
        {100, 0, {}, "100"},
        {1234567.5, 2, kContinental, "1.234.567,50"},
        // Longer than the box shows: fewer decimals, so that it still reads back.
        {999999999, 2, {}, "999,999,999.0"},
        {12345678.123456, 6, {}, "12,345,678.12"},
        // Only a whole part too long for the box takes an exponent.
        {-5e9, 0, {}, "-5E+09"},
        {-1.25e10, 2, kContinental, "-1,25E+10"},
    };
    for (const auto& c : cases) {
        // Several rows share a value, so the trace names both the value and the decimal count.
        SCOPED_TRACE(std::to_string(c.value) + " with " + std::to_string(c.decimals));
        EXPECT_EQ(FormatAmount(c.value, c.decimals, c.seps), c.shown);
    }
}

// ParseAmount is the lenient reader. It skips currency signs, spaces and letters around the
// digits. A leading minus or parentheses make the result negative, but a trailing minus is
// ignored. It stops at a second decimal point, so "1.2.3" gives 1.2. It gives 0 when no digits are
// found, and it caps results at 99999999, even for 400 nines.
TEST(NumberEntry, ParseAmountReadsTheDigitsWhateverSurroundsThem) {
    const struct {
        std::string text;
        NumberSeparators seps;
        double value;
    } cases[] = {
        {"$2,500.25", {}, 2500.25},
        {"-5", {}, -5},
        {"(5)", {}, -5},
        {"$-5", {}, -5},
        {" - 5", {}, -5},
        {"5-", {}, 5},
        {"12abc", {}, 12},
        {"abc", {}, 0},
        {"", {}, 0},
        {".", {}, 0},
        {"1.2.3", {}, 1.2},
        {"45 %", {}, 45},
        {"100000000", {}, 99999999},
        {std::string(400, '9'), {}, 99999999},
        {"1.234,5", kContinental, 1234.5},
    };
    for (const auto& c : cases) {
        // Only the first 20 characters go into the trace, so the 400-digit row stays readable.
        SCOPED_TRACE(c.text.substr(0, 20));
        EXPECT_DOUBLE_EQ(ParseAmount(c.text, c.seps), c.value);
    }
}

// ReadAmount is strict. It gives a value only when the text is a number once edge whitespace, one
// leading sign, grouping separators and currency or percent signs are set aside. Inner spaces are
// allowed, as in " 1 000 ". Letters, parentheses, a trailing or doubled sign, exponents, hex,
// "inf" and an inner tab all give no value.
TEST(NumberEntry, ReadAmountTakesOnlyNumbers) {
    const struct {
        std::string text;
        std::optional<double> value;
        // Defaulted, so most rows use the ordinary separators and only continental rows name a
        // third value.
        NumberSeparators seps = {};
    } cases[] = {
        {"$1,250.50", 1250.5},
        {"100%", 100},
        {"+5", 5},
        {"-5", -5},
        {" 1 000 ", 1000},
        {"\t7\r\n", 7},
        {"1,2,3", 123},
        {".5", 0.5},
        {"5.", 5},
        {"-.5", -0.5},
        {"%5$", 5},
        {"1.234,5", 1234.5, kContinental},
        {"12abc", std::nullopt},
        {"(5)", std::nullopt},
        {"1.2.3", std::nullopt},
        {"5-", std::nullopt},
        {"--5", std::nullopt},
        {"+-5", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"1e5", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"1\t2", std::nullopt},
        {"1.5", 15, kContinental}, // a thousands separator anywhere
        {"\xBD", std::nullopt},    // the one-half sign is no digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadAmount(c.text, c.seps), c.value);
        // IsNumberText must agree with ReadAmount on every row: it is true exactly when a value
        // comes back.
        EXPECT_EQ(IsNumberText(c.text, c.seps), c.value.has_value());
    }
    // A row of digits longer than a double holds is a number, and too large.
    const std::optional<double> huge = ReadAmount(std::string(400, '9'));
    ASSERT_TRUE(huge);
    EXPECT_TRUE(std::isinf(*huge));
    // Digits past a double's precision underflow to 0.0 instead of failing.
    EXPECT_EQ(ReadAmount("0." + std::string(400, '0') + "1"), 0.0);
}

// Asking for money on a Percentage field still gives the percent flag without the dollar sign,
// with a maximum of 100. A money Number field gets the dollar sign, a range of 0 to 99999999, and
// allows a blank.
TEST(NumberEntry, RulesByFieldKind) {
    const NumberBoxRules percent = Rules(FieldKind::Percentage, 3, true);
    EXPECT_TRUE(percent.percent);
    EXPECT_FALSE(percent.dollar);
    EXPECT_EQ(percent.maximum, 100);
    EXPECT_EQ(percent.decimals, 3);
    const NumberBoxRules money = Rules(FieldKind::Number, 2, true);
    EXPECT_TRUE(money.dollar);
    EXPECT_FALSE(money.percent);
    EXPECT_EQ(money.minimum, 0);
    EXPECT_EQ(money.maximum, 99999999);
    EXPECT_TRUE(money.blankAllowed);
    EXPECT_FALSE(Rules(FieldKind::Number, 2, false).dollar);
}

// Each row gives the text, the rules, the expected verdict, what the box then shows, and any
// message. Blank or sign-only text is NoAnswer and is left as typed. Valid text is reformatted
// with the rule's decimals and sign. Out-of-range and unrecognised text stays as typed, with a
// message built from the bounds at the rule's decimals, or from the text cut to its first 13
// characters.
TEST(NumberEntry, CheckOnLeaving) {
    NumberBoxRules noBlank = Rules(FieldKind::Number, 2);
    // Rules allow a blank by default, so this copy turns that off for the single Blank row.
    noBlank.blankAllowed = false;
    const std::string notRecognizable =
        "'12abc' is not recognizable.\n\nPlease enter a valid amount.";
    const struct {
        const char* name;
        std::string text;
        NumberBoxRules rules;
        NumberVerdict verdict;
        std::string shown;
        std::string message;
    } cases[] = {
        {"empty is no answer", "", Rules(FieldKind::Number, 2), NumberVerdict::NoAnswer, "", ""},
        {"blanks are no answer", "  ", Rules(FieldKind::Number, 2), NumberVerdict::NoAnswer, "  ",
         ""},
        {"empty where blank is not allowed", "", noBlank, NumberVerdict::Blank, "",
         kBlankNotAllowed},
        {"a dollar sign alone", "$", Rules(FieldKind::Number, 2, true), NumberVerdict::NoAnswer,
         "$", ""},
        {"a percent sign alone", " % ", Rules(FieldKind::Percentage, 2), NumberVerdict::NoAnswer,
         " % ", ""},
        {"formatted with the decimals", "2,345.678", Rules(FieldKind::Number, 2),
         NumberVerdict::Valid, "2,345.68", ""},
        {"money gets its sign", "1250.5", Rules(FieldKind::Number, 2, true), NumberVerdict::Valid,
         "$1,250.50", ""},
        {"a percentage gets its sign", "45", Rules(FieldKind::Percentage, 2), NumberVerdict::Valid,
         "45.00%", ""},
        {"a percentage typed with its sign", "100%", Rules(FieldKind::Percentage, 0),
         NumberVerdict::Valid, "100%", ""},
        {"zero", "0", Rules(FieldKind::Number, 2), NumberVerdict::Valid, "0", ""},
        {"the largest amount", "99,999,999", Rules(FieldKind::Number, 2), NumberVerdict::Valid,
         "99,999,999.00", ""},
        {"over the largest amount", "100000000", Rules(FieldKind::Number, 2),
         NumberVerdict::OutOfRange, "100000000",
         "Please enter an amount between\n'0.00' and '99,999,999.00'."},
        {"over 100 percent", "150", Rules(FieldKind::Percentage, 1), NumberVerdict::OutOfRange,
         "150", "Please enter an amount between\n'0.0' and '100.0'."},
        {"negative", "-5", Rules(FieldKind::Number, 0), NumberVerdict::OutOfRange, "-5",
         "Please enter an amount between\n'0' and '99,999,999'."},
        {"not a number", "12abc", Rules(FieldKind::Number, 2), NumberVerdict::NotANumber, "12abc",
         notRecognizable},
        {"a long text is quoted in part", "abcdefghijklmnopq", Rules(FieldKind::Number, 2),
         NumberVerdict::NotANumber, "abcdefghijklmnopq",
         "'abcdefghijklm' is not recognizable.\n\nPlease enter a valid amount."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NumberCheck check = CheckNumberBox(c.text, c.rules);
        EXPECT_EQ(check.verdict, c.verdict);
        // accepted() is true for Valid and NoAnswer alike, so leaving an empty box is not refused.
        EXPECT_EQ(check.accepted(),
                  c.verdict == NumberVerdict::Valid || c.verdict == NumberVerdict::NoAnswer);
        EXPECT_EQ(check.shown, c.shown);
        EXPECT_EQ(check.message, c.message);
    }
}

// Round trip: text built by FormatAmount and AddNumberSigns must come back from CheckNumberBox as
// Valid and unchanged, so the box never shows something its own check would reformat or refuse.
TEST(NumberEntry, WhatTheBoxShowsPassesItsOwnCheck) {
    const struct {
        double value;
        NumberBoxRules rules;
        NumberSeparators seps;
    } cases[] = {
        {12345678.123456, Rules(FieldKind::Number, 6), {}},
        {99999999, Rules(FieldKind::Number, 10, true), {}},
        {1234567.891, Rules(FieldKind::Number, 3, true), kContinental},
        {99.5, Rules(FieldKind::Percentage, 2), {}},
        {0.25, Rules(FieldKind::Percentage, 4), kContinental},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string shown =
            AddNumberSigns(FormatAmount(c.value, c.rules.decimals, c.seps), c.rules, c.seps);
        // The separators go to the check as well; without them the continental rows would be read
        // with the ordinary marks.
        const NumberCheck again = CheckNumberBox(shown, c.rules, c.seps);
        ASSERT_EQ(again.verdict, NumberVerdict::Valid) << shown;
        EXPECT_EQ(again.shown, shown);
        // The tolerance allows for the shown text holding fewer decimals than the value:
        // 12345678.123456 shows as 12,345,678.12.
        EXPECT_NEAR(*ReadAmount(shown, c.seps), c.value, 0.01);
    }
}

// StripNumberSigns removes only the sign these rules add, so a percent sign stays in a dollar box
// and a dollar sign stays in a percent box. AddNumberSigns adds the rule's sign when it is missing
// and leaves empty text empty. A plain box neither strips nor adds.
TEST(NumberEntry, SignsComeOffOnFocusAndBackOnLeaving) {
    const NumberBoxRules dollar = Rules(FieldKind::Number, 2, true);
    const NumberBoxRules percent = Rules(FieldKind::Percentage, 2);
    const NumberBoxRules plain = Rules(FieldKind::Number, 2);
    const struct {
        std::string text;
        NumberBoxRules rules;
        std::string focused, left;
    } cases[] = {
        {"$45", dollar, "45", "$45"},    {"45", dollar, "45", "$45"},
        {"45%", percent, "45", "45%"},   {"45", percent, "45", "45%"},
        {"45%", dollar, "45%", "$45%"},  {"$45", percent, "$45", "$45%"},
        {"$45%", plain, "$45%", "$45%"}, {"", dollar, "", ""},
        {"", percent, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StripNumberSigns(c.text, c.rules), c.focused);
        EXPECT_EQ(AddNumberSigns(c.text, c.rules), c.left);
    }
    // The currency character comes from the separators, not the rules: with another currency byte,
    // the dollar rule adds and strips that byte instead.
    NumberSeparators pounds;
    pounds.currency = '\xA3';
    EXPECT_EQ(AddNumberSigns("5", dollar, pounds), "\xA3"
                                                   "5");
    EXPECT_EQ(StripNumberSigns("\xA3"
                               "5",
                               dollar, pounds),
              "5");

    // A percentage box holding 45: the bare number while focused, the sign after.
    const std::string left = CheckNumberBox("45", percent).shown;
    // CheckNumberBox formats 45 as "45.00%". Stripping keeps the decimals, so the focused box
    // shows "45.00".
    EXPECT_EQ(left, "45.00%");
    EXPECT_EQ(StripNumberSigns(left, percent), "45.00");
}

// StepAmount moves to the next multiple of 50 in the chosen direction. A value already on a
// multiple moves a full step: 150 up gives 200, and 100 down gives 50. Stepping down stops at 0,
// stepping up from -30 gives 50, and results are held to 999,999,900.
TEST(NumberEntry, PlusAndMinusStepByFifty) {
    const struct {
        double value;
        bool up;
        double stepped;
    } cases[] = {
        {120, true, 150},
        {120, false, 50},
        {100, false, 50},
        {30, false, 0},
        {50, false, 0},
        {49.99, false, 0},
        {0, true, 50},
        {149.99, true, 150},
        {150, true, 200},
        {-30, true, 50},
        {999998900, true, 999998950},
        {999999000, true, 999999900}, // never above 999,999,900
        {999999950, true, 999999900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + (c.up ? " up" : " down"));
        EXPECT_EQ(StepAmount(c.value, c.up), c.stepped);
    }
    // StepNumberBox reads the formatted text, steps it, and formats the result with the rule's
    // decimals. Unreadable text reads as 0, and stepping down from there shows "0".
    EXPECT_EQ(StepNumberBox("1,120.00", true, Rules(FieldKind::Number, 2)), "1,150.00");
    EXPECT_EQ(StepNumberBox("abc", false, Rules(FieldKind::Number, 2)), "0");
}

// With step keys on, + and - step and other operators are refused; with them off, all four
// operator keys open the calculator. Digits and both separators are typed, while $, %, space and
// letters are refused.
TEST(NumberEntry, KeysTheBoxTakes) {
    const struct {
        char c;
        bool stepKeys;
        NumberKey key;
        NumberSeparators seps = {};
    } cases[] = {
        {'7', true, NumberKey::Typed},
        {'.', true, NumberKey::Typed},
        {',', true, NumberKey::Typed},
        {'+', true, NumberKey::StepUp},
        {'-', true, NumberKey::StepDown},
        {'*', true, NumberKey::Refused},
        {'+', false, NumberKey::OpenCalculator},
        {'-', false, NumberKey::OpenCalculator},
        {'*', false, NumberKey::OpenCalculator},
        {'/', false, NumberKey::OpenCalculator},
        {'$', true, NumberKey::Refused},
        {'%', true, NumberKey::Refused},
        {' ', true, NumberKey::Refused},
        {'a', false, NumberKey::Refused},
        {'.', true, NumberKey::Typed, kContinental},
        {';', true, NumberKey::Refused, kContinental},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.c) + (c.stepKeys ? " with step keys" : ""));
        EXPECT_EQ(NumberBoxKey(c.c, c.stepKeys, c.seps), c.key);
    }
}

} // namespace
} // namespace lawcrate
