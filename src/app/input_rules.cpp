#include "app/input_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "interview/interview_flow.h"
#include "platform/encoding.h"
#include "template/template_file.h"
#include "values/date.h"

namespace lawcrate {

namespace {

constexpr double kLargestNumber = 99999999;
// What the date entry holds (ReadDateEntry reads no more).
constexpr std::size_t kDateEntryLength = 29;

std::string trimmed(std::string_view s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return "";
    return std::string(s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1));
}

// The amount with the box's decimals and thousands separators, as the
// range message shows it.
std::string amountText(double value, int decimals) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    std::string whole = digits, fraction;
    if (const std::size_t point = whole.find('.'); point != std::string::npos) {
        fraction = whole.substr(point);
        whole.erase(point);
    }
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<std::size_t>(at), ",");
    return whole + fraction;
}

int decimalsOf(const CcsiField& field) {
    const auto* entry = dynamic_cast<const CcsiEntryField*>(&field);
    return entry ? std::min<int>(entry->decimalsOrList, 6) : 0;
}

double largestOf(const CcsiField& field) {
    return field.fieldKind() == FieldKind::Percentage ? 100 : kLargestNumber;
}

std::string withSeparators(std::size_t n) {
    std::string digits = std::to_string(n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

} // namespace

std::size_t MaxAnswerLength(const CcsiField& field) {
    return field.fieldKind() == FieldKind::Date ? kDateEntryLength : kMaxAnswerLength;
}

std::optional<std::string> LengthRefusal(const CcsiField& field, std::string_view typed) {
    const std::size_t most = MaxAnswerLength(field);
    if (typed.size() <= most) return std::nullopt;
    return std::string(field.fieldKind() == FieldKind::Date ? "A date" : "An answer") +
           " can be at most " + withSeparators(most) + " characters long; this one has " +
           withSeparators(typed.size()) + ".";
}

std::optional<bool> ReadYesNo(std::string_view typed) {
    const std::string word = asciiLower(trimmed(typed));
    if (word == "yes" || word == "y" || word == "x" || word == "true" || word == "1") return true;
    if (word == "no" || word == "n" || word == "false" || word == "0") return false;
    return std::nullopt;
}

std::optional<std::string> NumberRefusal(const CcsiField& field, std::string_view typed) {
    const std::string text = trimmed(typed);
    if (text.empty() || text == "$" || text == "%") return std::nullopt;
    std::string digits;
    for (char c : text)
        if (c != ',' && c != '$' && c != '%' && c != ' ') digits += c;
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    const bool number =
        !digits.empty() && *end == 0 && std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+';
        });
    if (!number) {
        char message[128];
        std::snprintf(message, sizeof message,
                      "'%s' is not recognizable.\n\nPlease enter a valid amount.",
                      text.substr(0, 13).c_str());
        return std::string(message);
    }
    if (value < 0 || value > largestOf(field)) return NumberRangeRefusal(field);
    return std::nullopt;
}

std::string NumberRangeRefusal(const CcsiField& field) {
    const int decimals = decimalsOf(field);
    return "Please enter an amount between\n'" + amountText(0, decimals) + "' and '" +
           amountText(largestOf(field), decimals) + "'.";
}

EnteredValue EnterDate(std::string_view typed) {
    EnteredValue v;
    v.text = trimmed(typed);
    if (v.text.empty()) return v;
    const Date date = ReadDateEntry(v.text);
    if (date.isNull()) {
        v.refusal = v.refusalCaption = kDateFormatError;
        return v;
    }
    v.text = FormatLongDate(date);
    return v;
}

EnteredValue EnterPickListText(const Template& t, const CcsiField& field, std::string_view typed) {
    EnteredValue v;
    v.text = std::string(typed);
    const auto* entry = dynamic_cast<const CcsiEntryField*>(&field);
    const CStringList* list =
        entry ? t.info().pickLists.FindPickList(entry->decimalsOrList) : nullptr;
    if (!list || v.text.empty()) return v;
    const bool digits = std::all_of(v.text.begin(), v.text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    if (digits) {
        const std::size_t k = std::stoul(v.text.substr(0, 9));
        if (k >= 1 && k <= list->entries.size()) {
            v.text = list->entries[k - 1];
            return v;
        }
    }
    std::vector<std::string> matches;
    const std::string lower = asciiLower(v.text);
    for (const std::string& e : list->entries)
        if (asciiLower(e).rfind(lower, 0) == 0) matches.push_back(e);
    if (matches.size() == 1 || (!matches.empty() && asciiLower(matches[0]) == lower)) {
        v.text = matches[0];
        return v;
    }
    if (field.flags & CcsiField::ListOnly)
        v.refusal = matches.empty() ? kNotAChoice : kSeveralChoices;
    return v;
}

} // namespace lawcrate
