#pragma once
// The number box of amounts and percentages: how a number is shown and
// read, the check made when the box is left, its dollar and percent signs,
// and the keys it takes. The window's box and the pop-down calculator use
// these, and so does input_rules for every other view.

#include <optional>
#include <string>
#include <string_view>

#include "template/fields.h"

namespace lawcrate {

// The user's characters for numbers (the [intl] settings).
struct NumberSeparators {
    char decimal = '.';
    char thousands = ',';
    char currency = '$';
};

inline constexpr double kLargestAmount = 99999999;
inline constexpr const char* kBlankNotAllowed = "This field cannot be left blank.";

// The value with the decimals (more than 10 count as 2; from 3 on, trailing
// zeros are dropped down to 2) and thousands separators. Zero, values too
// small to show and values above 999,999,999 show as "0". The box shows 13
// characters at most: a longer text loses decimals, and only a whole part
// too long even then becomes four significant digits with an exponent.
std::string FormatAmount(double value, int decimals, const NumberSeparators& = {});

// What the box's text stands for, whatever else it holds: its digits and
// decimal character, negative when "-" or "(" comes before the first digit.
// Above 99,999,999 it reads as 99,999,999. Never fails: no digits read as 0.
double ParseAmount(std::string_view text, const NumberSeparators& = {});

// The value of a text that is a number: digits with one decimal character,
// optionally a leading "+" or "-", with blanks, thousands separators,
// currency and percent signs anywhere. Anything else is no number. The
// value is not limited (a long row of digits reads as infinity).
std::optional<double> ReadAmount(std::string_view text, const NumberSeparators& = {});
bool IsNumberText(std::string_view text, const NumberSeparators& = {});

// A number box's limits and signs.
struct NumberBoxRules {
    double minimum = 0, maximum = kLargestAmount;
    bool blankAllowed = true;
    int decimals = 2;
    bool dollar = false, percent = false;
};

// A percentage up to 100 with a percent sign; a number up to 99,999,999,
// with a dollar sign when the field is money.
NumberBoxRules NumberBoxRulesFor(FieldKind kind, int decimals, bool money);

enum class NumberVerdict { Valid, NoAnswer, NotANumber, OutOfRange, Blank };

// The check made when the box is left.
struct NumberCheck {
    NumberVerdict verdict = NumberVerdict::Valid;
    // What the box shows afterwards: a valid number with its decimals and
    // sign; otherwise the text as it was.
    std::string shown;
    std::string message; // why it is refused; empty when accepted
    bool accepted() const {
        return verdict == NumberVerdict::Valid || verdict == NumberVerdict::NoAnswer;
    }
};

// Empty (when blank is allowed), "$" alone and "%" alone are no answer; a
// number in the box's range is valid.
NumberCheck CheckNumberBox(std::string_view text, const NumberBoxRules&,
                           const NumberSeparators& = {});
// "Please enter an amount between ... and ...": the range with the box's decimals.
std::string NumberRangeMessage(const NumberBoxRules&, const NumberSeparators& = {});
// "'...' is not recognizable. ...", quoting at most 13 characters of the text.
std::string NotANumberMessage(std::string_view text);

// On focus the user edits the bare number: a leading currency sign (dollar
// box) and a trailing percent sign (percentage box) come off.
std::string StripNumberSigns(std::string_view text, const NumberBoxRules&,
                             const NumberSeparators& = {});
// On leaving, a text that is not empty gets them back.
std::string AddNumberSigns(std::string_view text, const NumberBoxRules&,
                           const NumberSeparators& = {});

// "+" and "-": up to the next multiple of 50 above, or down to the one
// below the multiple of 50 under the value (0 under 50).
double StepAmount(double value, bool up);
// The box's text after "+" or "-", with its decimals.
std::string StepNumberBox(std::string_view text, bool up, const NumberBoxRules&,
                          const NumberSeparators& = {});

enum class NumberKey {
    Typed,          // goes into the text
    StepUp,         // "+" with the step keys on
    StepDown,       // "-" with the step keys on
    OpenCalculator, // an operator with the step keys off: the calculator takes it
    Refused,        // a beep
};
// A printable character typed into the box (Ctrl not held): digits and the
// two separators go in; characters that need Shift and blanks are refused.
NumberKey NumberBoxKey(char c, bool stepKeys, const NumberSeparators& = {});

} // namespace lawcrate
