/*
 * Runs a four-function calculator bound to one number box at a time. open seeds the accumulator
 * from the box's text and takes the box's decimals and range. press sends digit, point, memory and
 * clear keys to the display, and every operation key to operate. operate applies the pending
 * operation and decides whether the calculator stays open. close only marks it closed and packages
 * the outcome, so later presses are ignored until the next open; open never resets memory.
 */
#include "app/pocket_calculator.h"

#include <algorithm>
#include <utility>

namespace lawcrate {

namespace {

bool isOperation(CalculatorKey key) {
    switch (key) {
    case CalculatorKey::Add:
    case CalculatorKey::Subtract:
    case CalculatorKey::Multiply:
    case CalculatorKey::Divide:
    case CalculatorKey::Equals:
    case CalculatorKey::Percent:
    case CalculatorKey::Enter:
    case CalculatorKey::Finish:
    case CalculatorKey::FinishAndNext:
        return true;
    default:
        return false;
    }
}

} // namespace

const std::array<KeypadButton, 20>& PocketCalculator::Keypad() {
    using K = CalculatorKey;
    constexpr auto D = KeypadButton::Style::Digit;
    constexpr auto O = KeypadButton::Style::Operator;
    // Rows run from 0 to 5 and columns from 0 to 3; 0 spans two columns and the Enter button spans
    // the whole bottom row.
    static const std::array<KeypadButton, 20> kKeypad = {{
        {K::ClearAll, "C", O, 0, 0, 1}, {K::ClearEntry, "CE", O, 0, 1, 1},
        {K::Delete, "<-", O, 0, 2, 1},  {K::Percent, "%", O, 0, 3, 1},
        {K::Digit7, "7", D, 1, 0, 1},   {K::Digit8, "8", D, 1, 1, 1},
        {K::Digit9, "9", D, 1, 2, 1},   {K::Divide, "/", O, 1, 3, 1},
        {K::Digit4, "4", D, 2, 0, 1},   {K::Digit5, "5", D, 2, 1, 1},
        {K::Digit6, "6", D, 2, 2, 1},   {K::Multiply, "*", O, 2, 3, 1},
        {K::Digit1, "1", D, 3, 0, 1},   {K::Digit2, "2", D, 3, 1, 1},
        {K::Digit3, "3", D, 3, 2, 1},   {K::Subtract, "-", O, 3, 3, 1},
        {K::Digit0, "0", D, 4, 0, 2},   {K::Point, ".", D, 4, 2, 1},
        {K::Add, "+", O, 4, 3, 1},      {K::Enter, "Enter", KeypadButton::Style::Enter, 5, 0, 4},
    }};
    return kKeypad;
}

std::optional<CalculatorKey> PocketCalculator::KeyForCharacter(char c) {
    using K = CalculatorKey;
    if (c >= '0' && c <= '9') return DigitKey(c - '0');
    switch (c) {
    case '+':
        return K::Add;
    case '-':
        return K::Subtract;
    case '*':
        return K::Multiply;
    case '/':
        return K::Divide;
    case '=':
        return K::Equals;
    case '.':
        return K::Point;
    case '\b':
        return K::Delete;
    case 'm':
    case 'M':
        return K::MemoryStore;
    case 'r':
    case 'R':
        return K::MemoryRecall;
    case 'l':
    case 'L':
        return K::MemoryClear;
    case 's':
    case 'S':
        return K::Enter;
    case 'c':
    case 'C':
        return K::ClearAll;
    case 'e':
    case 'E':
        return K::ClearEntry;
    case '\r':
    case '\n':
        return K::Finish;
    case '\x1b':
        return K::Cancel;
    case '\t':
        return K::FinishAndNext;
    default:
        return std::nullopt;
    }
}

CalculatorKey PocketCalculator::DigitKey(int digit) {
    // Relies on Digit0 to Digit9 being consecutive in the enum; digit must be 0 to 9.
    return static_cast<CalculatorKey>(static_cast<int>(CalculatorKey::Digit0) + digit);
}

void PocketCalculator::open(std::string ownerText, const NumberBoxRules& owner) {
    owner_ = owner;
    accumulator_ = ReadAmount(ownerText, seps_).value_or(0);
    ownerText_ = std::move(ownerText);
    // With Equals pending and no operand given, the first operation keeps the box's value as the
    // accumulator. Example: box "12", then Add, 3 and Equals computes 12 + 3 and finishes with 15
    // in the box's format.
    pending_ = CalculatorKey::Equals;
    display_ = shown(accumulator_);
    newNumber_ = true;
    operandGiven_ = false;
    open_ = true;
}

std::string PocketCalculator::shown(double value) const {
    return FormatAmount(value, owner_.decimals, seps_);
}

double PocketCalculator::displayValue() const {
    return ReadAmount(display_, seps_).value_or(0);
}

void PocketCalculator::typeDigit(char digit) {
    // The first digit after an operation, or on a lone 0, replaces the display instead of
    // appending to it.
    if (newNumber_ || display_ == "0") display_.clear();
    newNumber_ = false;
    operandGiven_ = true;
    if (display_.size() >= kDisplayLength) return;
    if (const std::size_t point = display_.find(seps_.decimal); point != std::string::npos) {
        // At least four decimals may be typed, and more when the box has more: a box with 2
        // decimals takes 4, one with 6 takes 6.
        const int most = owner_.decimals < 5 ? std::max(owner_.decimals, 4) : owner_.decimals;
        if (static_cast<int>(display_.size() - point - 1) >= most) return;
    }
    display_ += digit;
}

void PocketCalculator::typePoint() {
    if (newNumber_) display_ = "0";
    newNumber_ = false;
    operandGiven_ = true;
    if (display_.find(seps_.decimal) != std::string::npos || display_.size() >= kDisplayLength)
        return;
    display_ += seps_.decimal;
}

CalculatorOutcome PocketCalculator::close(CalculatorOutcome::Kind kind, std::string ownerText,
                                          std::string message) {
    open_ = false;
    CalculatorOutcome outcome;
    outcome.kind = kind;
    outcome.ownerText = std::move(ownerText);
    outcome.message = std::move(message);
    return outcome;
}

CalculatorOutcome PocketCalculator::operate(CalculatorKey key) {
    using K = CalculatorKey;
    const double operand = displayValue();
    // Without a new operand the pending operation is not applied, so pressing + and then * only
    // swaps the operation.
    if (operandGiven_) {
        switch (pending_) {
        case K::Add:
            accumulator_ += operand;
            break;
        case K::Subtract:
            accumulator_ -= operand;
            break;
        case K::Multiply:
            accumulator_ *= operand;
            break;
        case K::Divide:
            // The accumulator and the pending operation are reset before closing, and the box is
            // given empty text.
            if (operand == 0) {
                accumulator_ = 0;
                pending_ = K::Equals;
                display_.clear();
                return close(CalculatorOutcome::Kind::DividedByZero, "", kDivideByZero);
            }
            accumulator_ /= operand;
            break;
        default:
            accumulator_ = operand;
            break;
        }
    }
    // Percent replaces the accumulator with a hundredth of the displayed number: a display of 25
    // gives 0.25.
    if (key == K::Percent) accumulator_ = operand * 0.01;
    // Written as a negated in-range test so that a NaN result also counts as out of range and
    // closes the calculator.
    if (!(accumulator_ >= owner_.minimum && accumulator_ <= owner_.maximum)) {
        display_.clear();
        return close(CalculatorOutcome::Kind::OutOfRange, "", NumberRangeMessage(owner_, seps_));
    }
    pending_ = key;
    operandGiven_ = false;
    newNumber_ = true;
    display_ = shown(accumulator_);
    // Only the arithmetic keys and Percent keep it open; Equals, Enter, Finish and FinishAndNext
    // finish with the displayed result.
    if (key == K::Percent || key == K::Add || key == K::Subtract || key == K::Multiply ||
        key == K::Divide)
        return {CalculatorOutcome::Kind::Continue, display_, "", false};
    CalculatorOutcome outcome = close(CalculatorOutcome::Kind::Finished, display_);
    outcome.moveToNext = key == K::FinishAndNext;
    return outcome;
}

CalculatorOutcome PocketCalculator::press(CalculatorKey key) {
    using K = CalculatorKey;
    if (!open_) return {CalculatorOutcome::Kind::Continue, display_, "", false};
    if (isOperation(key)) return operate(key);
    switch (key) {
    case K::Point:
        typePoint();
        break;
    case K::Delete:
        // Delete only edits a number being typed and does nothing on a shown result; deleting the
        // last character leaves "0".
        if (!newNumber_) {
            if (!display_.empty()) display_.pop_back();
            if (display_.empty()) display_ = "0";
        }
        break;
    case K::MemoryStore:
        memory_ = displayValue();
        break;
    case K::MemoryRecall:
        // The recalled value counts as an operand, and the next digit replaces it instead of
        // appending.
        display_ = shown(memory_);
        newNumber_ = true;
        operandGiven_ = true;
        break;
    case K::MemoryClear:
        memory_ = 0;
        break;
    case K::ClearAll:
        accumulator_ = 0;
        pending_ = K::Equals;
        // ClearAll also drops the accumulator and the pending operation, then clears the display
        // as ClearEntry does.
        [[fallthrough]];
    case K::ClearEntry:
        display_ = "0";
        newNumber_ = false;
        operandGiven_ = true;
        break;
    case K::Cancel:
        return close(CalculatorOutcome::Kind::Cancelled, ownerText_);
    // Every key not handled above or by operate is a digit.
    default: // a digit
        typeDigit(static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(K::Digit0))));
        break;
    }
    return {CalculatorOutcome::Kind::Continue, display_, "", false};
}

} // namespace lawcrate
