/*
 * Drives PocketCalculator, which is opened over a number box's text and rules and then takes key
 * presses one at a time. After each press it reports a CalculatorOutcome: carry on, finished with
 * new text for the box, cancelled with the box's text given back, or closed with an error message.
 * Press turns a string into keys. The tests check final outcomes, the display while typing, memory
 * kept between openings, the keyboard mapping and the keypad layout.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/pocket_calculator.h"

namespace lawcrate {
namespace {

using Kind = CalculatorOutcome::Kind;

// All three use two decimals; kMoney differs from kAmount only in the last argument, and kPercent
// only in the field kind.
const NumberBoxRules kAmount = NumberBoxRulesFor(FieldKind::Number, 2, false);
const NumberBoxRules kMoney = NumberBoxRulesFor(FieldKind::Number, 2, true);
const NumberBoxRules kPercent = NumberBoxRulesFor(FieldKind::Percentage, 2, false);
// The refusal expected when a result with the amount rules falls outside 0.00 to 99,999,999.00.
const char* const kAmountRange = "Please enter an amount between\n'0.00' and '99,999,999.00'.";

// Presses the keys of the characters in turn ("%" for the percent button,
// which has no key) until the calculator closes; the last outcome.
CalculatorOutcome Press(PocketCalculator& calc, std::string_view keys) {
    CalculatorOutcome outcome;
    for (const char c : keys) {
        const std::optional<CalculatorKey> key =
            c == '%' ? CalculatorKey::Percent : PocketCalculator::KeyForCharacter(c);
        EXPECT_TRUE(key) << "no key for " << int(c);
        if (key) outcome = calc.press(*key);
        // Stops at the first closing outcome, so later keys are never pressed and the closing
        // outcome is the one returned.
        if (outcome.closed()) break;
    }
    return outcome;
}

// Worked examples: 10/3 gives 3.333…, shown as 3.33 with the owner's two decimals. 7+-2 keeps only
// the minus, so 7-2=5. In 5+3e2 only the 3 is cleared, giving 5+2=7. In 12mcr, m stores 12, c
// clears all and r recalls 12, so +1 gives 13; with l instead of c the memory is cleared and r
// recalls 0. In 5-10+20 the + already finds -5 out of range, so the calculator closes before 20 is
// added.
TEST(PocketCalculator, Calculations) {
    const struct {
        const char* name;
        std::string ownerText;
        NumberBoxRules rules;
        std::string keys;
        Kind kind;
        std::string ownerAfter;
        // Defaults to empty, so rows without a message expect none.
        std::string message = "";
    } cases[] = {
        {"7 + 5 and the Enter button", "", kAmount, "7+5s", Kind::Finished, "12.00"},
        {"7 + 5 and the Enter key", "", kAmount, "7+5\r", Kind::Finished, "12.00"},
        {"7 + 5 =", "", kAmount, "7+5=", Kind::Finished, "12.00"},
        {"left to right", "", kAmount, "2*3+4=", Kind::Finished, "10.00"},
        {"division", "", kAmount, "10/4=", Kind::Finished, "2.50"},
        {"a result shown with the owner's decimals", "", kAmount, "10/3=", Kind::Finished, "3.33"},
        {"a second operator replaces the first", "", kAmount, "7+-2=", Kind::Finished, "5.00"},
        {"from the owner's value", "$1,250.00", kMoney, "+50=", Kind::Finished, "1,300.00"},
        {"a typed number replaces the owner's", "1250", kAmount, "8s", Kind::Finished, "8.00"},
        {"the owner's text not a number counts as 0", "abc", kAmount, "s", Kind::Finished, "0"},
        {"percent", "", kAmount, "50%s", Kind::Finished, "0.50"},
        {"decimal points", "", kAmount, "1.5+1.25=", Kind::Finished, "2.75"},
        {"a second point is ignored", "", kAmount, "1..5=", Kind::Finished, "1.50"},
        {"delete the last character", "", kAmount, "123\b=", Kind::Finished, "12.00"},
        {"delete everything typed", "", kAmount, "5\b\b+2=", Kind::Finished, "2.00"},
        {"clear entry", "", kAmount, "5+3e2=", Kind::Finished, "7.00"},
        {"clear all", "", kAmount, "5+3c2=", Kind::Finished, "2.00"},
        {"memory", "", kAmount, "12mcr+1=", Kind::Finished, "13.00"},
        {"memory cleared", "", kAmount, "12mlr+1=", Kind::Finished, "1.00"},
        {"cancel gives the owner's text back", "2,500", kAmount, "3+4\x1b", Kind::Cancelled,
         "2,500"},
        {"divide by zero", "", kAmount, "5/0=", Kind::DividedByZero, "",
         PocketCalculator::kDivideByZero},
        {"divide by zero at the next operator", "", kAmount, "5/0+", Kind::DividedByZero, "",
         PocketCalculator::kDivideByZero},
        {"a negative result", "", kAmount, "5-10=", Kind::OutOfRange, "", kAmountRange},
        {"a percentage over 100", "60", kPercent, "+50=", Kind::OutOfRange, "",
         "Please enter an amount between\n'0.00' and '100.00'."},
        {"out of range before the end", "", kAmount, "5-10+20=", Kind::OutOfRange, "",
         kAmountRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PocketCalculator calc;
        calc.open(c.ownerText, c.rules);
        const CalculatorOutcome outcome = Press(calc, c.keys);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.ownerText, c.ownerAfter);
        EXPECT_EQ(outcome.message, c.message);
        // Only Tab asks to move on to the next box, and no row here presses it.
        EXPECT_FALSE(outcome.moveToNext);
        EXPECT_FALSE(calc.isOpen());
    }
}

// Tab finishes just as Enter does, giving the same 12.00, and also sets moveToNext.
TEST(PocketCalculator, TabFinishesAndMovesOn) {
    PocketCalculator calc;
    calc.open("", kAmount);
    const CalculatorOutcome outcome = Press(calc, "7+5\t");
    EXPECT_EQ(outcome.kind, Kind::Finished);
    EXPECT_EQ(outcome.ownerText, "12.00");
    EXPECT_TRUE(outcome.moveToNext);
}

// The calculator stays open through these keys. While typing, it shows up to four decimals if the
// owner has fewer than five, otherwise the owner's count. It shows at most thirteen characters, so
// 17 typed digits show only the first 13. After an operator or a recall, the display shows a
// result in the owner's format, such as 12.00.
TEST(PocketCalculator, TheDisplayWhileTyping) {
    NumberBoxRules six = kAmount;
    six.decimals = 6;
    const struct {
        const char* name;
        std::string ownerText;
        NumberBoxRules rules;
        std::string keys;
        std::string display;
    } cases[] = {
        {"the owner's value as the owner shows it", "2500", kAmount, "", "2,500.00"},
        {"a digit starts a new number", "2500", kAmount, "7", "7"},
        {"no leading zeros", "", kAmount, "007", "7"},
        {"a point first", "", kAmount, ".5", "0.5"},
        {"four decimals for an owner of fewer than five", "", kAmount, "1.234567", "1.2345"},
        {"the owner's decimals from five on", "", six, "1.2345678", "1.234567"},
        {"thirteen characters at most", "", kAmount, "12345678901234567", "1234567890123"},
        {"an operator shows the result so far", "", kAmount, "7+5+", "12.00"},
        {"recall shows the memory", "", kAmount, "42m9r", "42.00"},
        {"clear entry shows 0", "", kAmount, "42e", "0"},
        {"delete goes back to 0", "", kAmount, "4\b", "0"},
        {"delete leaves a result alone", "", kAmount, "4+5+\b", "9.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PocketCalculator calc;
        calc.open(c.ownerText, c.rules);
        const CalculatorOutcome outcome = Press(calc, c.keys);
        EXPECT_EQ(calc.display(), c.display);
        EXPECT_TRUE(calc.isOpen());
        // With no keys, Press returns a default outcome, so only the display is checked.
        if (!c.keys.empty()) {
            // The owner box shows what the calculator shows.
            EXPECT_EQ(outcome.kind, Kind::Continue);
            EXPECT_EQ(outcome.ownerText, c.display);
        }
    }
}

// Memory stored with m survives Escape and a new open: 100 plus the recalled 25 gives 125.00.
TEST(PocketCalculator, MemoryLastsFromOneOpeningToTheNext) {
    PocketCalculator calc;
    calc.open("", kAmount);
    Press(calc, "25m\x1b");
    EXPECT_EQ(calc.memory(), 25);
    calc.open("100", kAmount);
    EXPECT_EQ(Press(calc, "+r=").ownerText, "125.00");
}

// Before any open, a key changes nothing and the display reads 0. After = closes the calculator,
// the display keeps 3.00 and later keys are ignored.
TEST(PocketCalculator, AClosedCalculatorIgnoresKeys) {
    PocketCalculator calc;
    EXPECT_FALSE(calc.isOpen());
    EXPECT_EQ(calc.press(CalculatorKey::Digit5).kind, Kind::Continue);
    EXPECT_EQ(calc.display(), "0");
    calc.open("3", kAmount);
    Press(calc, "=");
    EXPECT_FALSE(calc.isOpen());
    const CalculatorOutcome ignored = calc.press(CalculatorKey::Digit9);
    EXPECT_EQ(ignored.kind, Kind::Continue);
    EXPECT_EQ(calc.display(), "3.00");
}

// Both s and S press Enter; %, x and the comma have no key.
TEST(PocketCalculator, KeyboardTable) {
    using K = CalculatorKey;
    const struct {
        char c;
        std::optional<K> key;
    } cases[] = {
        {'0', K::Digit0},         {'9', K::Digit9},       {'+', K::Add},
        {'-', K::Subtract},       {'*', K::Multiply},     {'/', K::Divide},
        {'=', K::Equals},         {'.', K::Point},        {'\b', K::Delete},
        {'m', K::MemoryStore},    {'r', K::MemoryRecall}, {'l', K::MemoryClear},
        {'s', K::Enter},          {'S', K::Enter},        {'c', K::ClearAll},
        {'e', K::ClearEntry},     {'\r', K::Finish},      {'\x1b', K::Cancel},
        {'\t', K::FinishAndNext}, {'%', std::nullopt},    {'x', std::nullopt},
        {',', std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.c));
        EXPECT_EQ(PocketCalculator::KeyForCharacter(c.c), c.key);
    }
}

// Each key appears once, each button's span of columns lies inside 4 columns by 6 rows, and no
// cell is used twice. So 24 cells taken means the whole 4 by 6 grid is filled.
TEST(PocketCalculator, KeypadFillsItsGridOnce) {
    std::set<std::pair<int, int>> cells;
    std::set<CalculatorKey> keys;
    for (const KeypadButton& b : PocketCalculator::Keypad()) {
        EXPECT_TRUE(keys.insert(b.key).second) << b.caption;
        for (int column = b.column; column < b.column + b.columns; ++column) {
            EXPECT_TRUE(column >= 0 && column < 4 && b.row >= 0 && b.row < 6) << b.caption;
            EXPECT_TRUE(cells.insert({b.row, column}).second) << b.caption;
        }
    }
    EXPECT_EQ(cells.size(), 24u);
}

} // namespace
} // namespace lawcrate
