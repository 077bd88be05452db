/*
 * Converts between amounts and a number box's text: FormatAmount fits a value into 13 characters,
 * ParseAmount reads any text leniently for stepping, and ReadAmount reads strictly for the check.
 * CheckNumberBox trims the text, treats blank and lone signs as no answer, checks the value
 * against the rules' range, and reformats a valid one through FormatAmount and AddNumberSigns.
 * NumberBoxKey sorts typed characters into text, steps, the calculator or a refusal.
 */
#include "app/number_entry.h"

#include <charconv>
#include <cmath>

namespace lawcrate {

namespace {

// The longest text a number box shows.
constexpr std::size_t kShownLength = 13;
// Larger values show as "0": they cannot be meant.
constexpr double kLargestShown = 999999999;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int effectiveDecimals(int decimals) {
    if (decimals > 10) return 2;
    return decimals < 0 ? 0 : decimals;
}

// The magnitude of value with the decimals, the user's decimal character and
// thousands separators; with trimZeros, trailing zeros down to two decimals
// go.
std::string groupedAmount(double value, int decimals, bool trimZeros,
                          const NumberSeparators& seps) {
    // Enough for every finite double in full.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "0";
    std::string digits(buffer, end);
    std::string fraction;
    if (const std::size_t point = digits.find('.'); point != std::string::npos) {
        fraction = digits.substr(point + 1);
        digits.erase(point);
    }
    // Example: 1234567.5 with 3 decimals and trimZeros prints "1234567.500", keeps the fraction
    // "50" and groups to "1,234,567.50".
    if (trimZeros)
        while (fraction.size() > 2 && fraction.back() == '0')
            fraction.pop_back();
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += seps.thousands;
        text += digits[i];
    }
    if (!fraction.empty()) text += seps.decimal + fraction;
    const bool allZero = text.find_first_of("123456789") == std::string::npos;
    // The sign shows only when a nonzero digit shows, so -0.001 with two decimals is "0.00", not
    // "-0.00".
    return value < 0 && !allZero ? "-" + text : text;
}

// Digits with at most one point, read as far as they go; nothing when they
// do not start a number. Far too long a row of digits is infinity.
std::optional<double> readDecimal(std::string_view s, std::size_t& used) {
    double v = 0;
    const auto [ptr, ec] =
        std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    used = static_cast<std::size_t>(ptr - s.data());
    if (ec == std::errc::invalid_argument) return std::nullopt;
    // On overflow the matched text decides: a whole part of only zeros means the value underflowed
    // and reads 0, anything else is infinity. With no point, min keeps used.
    if (ec == std::errc::result_out_of_range) {
        const std::string_view whole = s.substr(0, std::min(used, s.find('.')));
        v = whole.find_first_not_of('0') == std::string_view::npos ? 0.0 : HUGE_VAL;
    }
    return v;
}

std::string_view trimmed(std::string_view s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

} // namespace

std::string FormatAmount(double value, int decimals, const NumberSeparators& seps) {
    if (!std::isfinite(value) || std::fabs(value) <= 1e-11 || value > kLargestShown) return "0";
    decimals = effectiveDecimals(decimals);
    // Too long for the box: fewer decimals first, so that the text still
    // reads back as the number; an exponent only when the whole part is too long.
    for (int d = decimals; d >= 0; --d) {
        // trimZeros follows the box's decimals, not d. Example: 123456789.12 with 2 decimals is
        // "123,456,789.12", 14 characters, so one decimal is tried and "123,456,789.1" fits.
        std::string text = groupedAmount(value, d, decimals >= 3, seps);
        if (text.size() <= kShownLength) return text;
    }
    char buffer[32];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4);
    // Four significant digits in general format, with 'E' and the user's decimal character; if
    // to_chars fails the text is empty.
    std::string text(buffer, ec == std::errc() ? end : buffer);
    for (char& c : text) {
        if (c == 'e') c = 'E';
        if (c == '.') c = seps.decimal;
    }
    return text;
}

double ParseAmount(std::string_view text, const NumberSeparators& seps) {
    bool negative = false;
    std::string number;
    // Only digits and the decimal character are kept, the latter as '.'; separators, currency
    // signs and letters vanish. Example: "($1,234.50)" becomes "1234.50", negative, so -1234.5.
    for (const char c : text) {
        if (isDigit(c))
            number += c;
        else if (c == seps.decimal)
            number += '.';
        else if (number.empty() && (c == '-' || c == '('))
            negative = true;
    }
    std::size_t used = 0;
    // A second point ends the number, since readDecimal stops where it can: "1.2.3" reads 1.2; no
    // digits at all read 0.
    double value = readDecimal(number, used).value_or(0);
    if (negative) value = -value;
    return value > kLargestAmount ? kLargestAmount : value;
}

std::optional<double> ReadAmount(std::string_view text, const NumberSeparators& seps) {
    std::string number;
    for (const char c : trimmed(text)) {
        // Blanks, separators and signs are dropped wherever they stand, so "1,2,3" reads 123; any
        // other character makes the text no number.
        if (c == ' ' || c == seps.thousands || c == seps.currency || c == '%') continue;
        if (c == seps.decimal)
            number += '.';
        else if (isDigit(c) || c == '+' || c == '-')
            number += c;
        else
            return std::nullopt;
    }
    std::string_view rest = number;
    const bool negative = !rest.empty() && rest[0] == '-';
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) rest.remove_prefix(1);
    if (rest.empty() || !(isDigit(rest[0]) || rest[0] == '.')) return std::nullopt;
    std::size_t used = 0;
    const std::optional<double> value = readDecimal(rest, used);
    // All of the rest must be consumed, so a second sign or a second point, as in "1-2" or
    // "1.2.3", fails.
    if (!value || used != rest.size()) return std::nullopt;
    return negative ? -*value : *value;
}

bool IsNumberText(std::string_view text, const NumberSeparators& seps) {
    return ReadAmount(text, seps).has_value();
}

NumberBoxRules NumberBoxRulesFor(FieldKind kind, int decimals, bool money) {
    NumberBoxRules rules;
    rules.decimals = decimals;
    // A percentage box gets no dollar sign even when money is set, and keeps the default minimum
    // of 0.
    if (kind == FieldKind::Percentage) {
        rules.percent = true;
        rules.maximum = 100;
    } else {
        rules.dollar = money;
    }
    return rules;
}

std::string NumberRangeMessage(const NumberBoxRules& rules, const NumberSeparators& seps) {
    // The bounds in full, "0.00" rather than the box's bare "0".
    const int decimals = effectiveDecimals(rules.decimals);
    return "Please enter an amount between\n'" +
           groupedAmount(rules.minimum, decimals, false, seps) + "' and '" +
           groupedAmount(rules.maximum, decimals, false, seps) + "'.";
}

std::string NotANumberMessage(std::string_view text) {
    return "'" + std::string(text.substr(0, kShownLength)) +
           "' is not recognizable.\n\nPlease enter a valid amount.";
}

NumberCheck CheckNumberBox(std::string_view text, const NumberBoxRules& rules,
                           const NumberSeparators& seps) {
    NumberCheck check;
    check.shown = std::string(text);
    const std::string_view bare = trimmed(text);
    if (bare.empty()) {
        // Blank here means blanks only, since the text is trimmed; shown keeps the untrimmed text.
        check.verdict = rules.blankAllowed ? NumberVerdict::NoAnswer : NumberVerdict::Blank;
        if (!rules.blankAllowed) check.message = kBlankNotAllowed;
        return check;
    }
    // A lone currency or percent sign is no answer even where blank is not allowed.
    if (bare == std::string_view(&seps.currency, 1) || bare == "%") {
        check.verdict = NumberVerdict::NoAnswer;
        return check;
    }
    const std::optional<double> value = ReadAmount(bare, seps);
    if (!value) {
        check.verdict = NumberVerdict::NotANumber;
        check.message = NotANumberMessage(bare);
    } else if (!(*value >= rules.minimum && *value <= rules.maximum)) {
        check.verdict = NumberVerdict::OutOfRange;
        check.message = NumberRangeMessage(rules, seps);
    } else {
        // Example: a dollar box with 2 decimals shows "1234.5" as "$1,234.50"; 0 shows as "$0".
        check.shown = AddNumberSigns(FormatAmount(*value, rules.decimals, seps), rules, seps);
    }
    return check;
}

std::string StripNumberSigns(std::string_view text, const NumberBoxRules& rules,
                             const NumberSeparators& seps) {
    // Each sign comes off once, and only at its own end.
    if (rules.dollar && !text.empty() && text.front() == seps.currency) text.remove_prefix(1);
    if (rules.percent && !text.empty() && text.back() == '%') text.remove_suffix(1);
    return std::string(text);
}

std::string AddNumberSigns(std::string_view text, const NumberBoxRules& rules,
                           const NumberSeparators& seps) {
    std::string out(text);
    if (out.empty()) return out;
    if (rules.dollar && out.front() != seps.currency) out.insert(out.begin(), seps.currency);
    if (rules.percent && out.back() != '%') out += '%';
    return out;
}

double StepAmount(double value, bool up) {
    // Example: 120 holds two whole steps, so up gives 150 and down gives 50; 30 steps down to 0.
    // Above 999,999,000 the step up stops at 999,999,900.
    const double steps = std::trunc(value / 50); // whole steps of 50 in the value
    if (up) {
        const double next = (steps + 1) * 50;
        return next > 999999000 ? 999999900 : next;
    }
    return value >= 50 ? (steps - 1) * 50 : 0;
}

std::string StepNumberBox(std::string_view text, bool up, const NumberBoxRules& rules,
                          const NumberSeparators& seps) {
    // ParseAmount never fails, so any text steps; the result carries no dollar or percent sign.
    return FormatAmount(StepAmount(ParseAmount(text, seps), up), rules.decimals, seps);
}

NumberKey NumberBoxKey(char c, bool stepKeys, const NumberSeparators& seps) {
    if (c == '+' || c == '-') {
        // With the step keys on, "-" steps down, so a minus sign never goes into the text through
        // this key.
        if (stepKeys) return c == '+' ? NumberKey::StepUp : NumberKey::StepDown;
        return NumberKey::OpenCalculator;
    }
    if (c == '*' || c == '/') return stepKeys ? NumberKey::Refused : NumberKey::OpenCalculator;
    if (isDigit(c) || c == seps.thousands || c == seps.decimal) return NumberKey::Typed;
    return NumberKey::Refused;
}

} // namespace lawcrate
