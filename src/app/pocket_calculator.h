#pragma once
// The pocket calculator that drops down from a number box. It starts from
// the box's value, works with the box's decimals and range, and gives the
// box its result. One calculator serves every number box, so its memory
// lasts from one opening to the next.

#include <array>
#include <optional>
#include <string>

#include "app/number_entry.h"

namespace lawcrate {

enum class CalculatorKey {
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Add,
    Subtract,
    Multiply,
    Divide,
    Equals,
    Percent,
    MemoryStore,
    MemoryRecall,
    MemoryClear,
    Enter, // the Enter button: as equals, then finish
    Point,
    Delete,     // the last character of the number being typed
    ClearAll,   // C
    ClearEntry, // CE
    Finish,     // the Enter key, Alt, Alt+Down, and losing the focus
    Cancel,
    FinishAndNext, // Tab
};

// What a key did to the calculator and its owner box.
struct CalculatorOutcome {
    enum class Kind {
        Continue,      // still open
        Finished,      // closed with the result; the box's text all selected
        Cancelled,     // closed; the box has its text from before, all selected
        DividedByZero, // cleared and closed; show the message
        OutOfRange,    // cleared and closed; show the message, the box keeps the focus
    };
    Kind kind = Kind::Continue;
    std::string ownerText; // what the owner box shows now
    std::string message;
    bool moveToNext = false; // finished by Tab: the focus goes on
    bool closed() const { return kind != Kind::Continue; }
};

// One button of the keypad: four columns, six rows from the top.
struct KeypadButton {
    enum class Style { Digit, Operator, Enter };
    CalculatorKey key;
    const char* caption;
    Style style;
    int row, column, columns;
};

class PocketCalculator {
  public:
    static constexpr const char* kDivideByZero = "You cannot divide by zero.";
    // The display holds no more.
    static constexpr std::size_t kDisplayLength = 13;
    static const std::array<KeypadButton, 20>& Keypad();

    explicit PocketCalculator(NumberSeparators separators = {}) : seps_(separators) {}

    // The key a character of the keyboard presses: digits, + - * / = . and
    // Backspace, m (store), r (recall), l (clear memory), s (the Enter
    // button), c (C), e (CE), Enter (finish), Escape (cancel), Tab (finish
    // and next). Letters in either case.
    static std::optional<CalculatorKey> KeyForCharacter(char c);
    static CalculatorKey DigitKey(int digit);

    // Opens on the owner box's text (not a number: 0) with its rules.
    void open(std::string ownerText, const NumberBoxRules& owner);
    bool isOpen() const { return open_; }
    // A key while open; a closed calculator ignores keys.
    CalculatorOutcome press(CalculatorKey key);

    const std::string& display() const { return display_; }
    double memory() const { return memory_; }

  private:
    double displayValue() const;
    std::string shown(double value) const;
    void typeDigit(char digit);
    void typePoint();
    CalculatorOutcome operate(CalculatorKey key);
    CalculatorOutcome close(CalculatorOutcome::Kind kind, std::string ownerText,
                            std::string message = {});

    NumberSeparators seps_;
    NumberBoxRules owner_;
    std::string ownerText_;
    bool open_ = false;
    std::string display_ = "0";
    double accumulator_ = 0;
    double memory_ = 0;
    CalculatorKey pending_ = CalculatorKey::Equals;
    // The next digit starts a new number.
    bool newNumber_ = true;
    // A number was given since the last operation; until then another
    // operation only replaces the pending one.
    bool operandGiven_ = false;
};

} // namespace lawcrate
