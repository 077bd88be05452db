/*
 * Applies the entry rules shared by every view of the interview: length limits, yes-or-no words,
 * number-box checks, date reading, and pick-list matching. Number rules come from the field's
 * kind, its decimals (capped at 6) and its Money flag, and go through the same check the number
 * box uses. A pick list is found in the template's pick-list table by the entry field's
 * decimalsOrList.
 */
#include "app/input_rules.h"

#include <algorithm>
#include <cctype>

#include "app/number_entry.h"
#include "interview/interview_flow.h"
#include "platform/encoding.h"
#include "template/template_file.h"
#include "values/date.h"

namespace lawcrate {

namespace {

// What the date entry holds (ReadDateEntry reads no more).
constexpr std::size_t kDateEntryLength = 29;

// Strips spaces, tabs, CRs and LFs from both ends; a text made only of these gives an empty
// string.
std::string trimmed(std::string_view s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return "";
    return std::string(s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1));
}

// Only an entry field carries decimals; any other field counts as having none.
int decimalsOf(const CcsiField& field) {
    const auto* entry = dynamic_cast<const CcsiEntryField*>(&field);
    return entry ? std::min<int>(entry->decimalsOrList, 6) : 0;
}

NumberBoxRules numberRulesOf(const CcsiField& field) {
    return NumberBoxRulesFor(field.fieldKind(), decimalsOf(field),
                             (field.flags & CcsiField::Money) != 0);
}

// Commas are inserted from the right so earlier positions stay valid: 1234567 becomes "1234,567"
// and then "1,234,567".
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

// The length is counted in bytes, which is also the character count for Windows-1252 text. The
// message reads, for example, "An answer can be at most 32,000 characters long; this one has
// 32,001."
std::optional<std::string> LengthRefusal(const CcsiField& field, std::string_view typed) {
    const std::size_t most = MaxAnswerLength(field);
    if (typed.size() <= most) return std::nullopt;
    return std::string(field.fieldKind() == FieldKind::Date ? "A date" : "An answer") +
           " can be at most " + withSeparators(most) + " characters long; this one has " +
           withSeparators(typed.size()) + ".";
}

// "x" counts as yes but has no matching no-word; an empty or blank text gives nothing.
std::optional<bool> ReadYesNo(std::string_view typed) {
    const std::string word = asciiLower(trimmed(typed));
    if (word == "yes" || word == "y" || word == "x" || word == "true" || word == "1") return true;
    if (word == "no" || word == "n" || word == "false" || word == "0") return false;
    return std::nullopt;
}

std::optional<std::string> NumberRefusal(const CcsiField& field, std::string_view typed) {
    // The same check as the number box's when it is left.
    NumberCheck check = CheckNumberBox(typed, numberRulesOf(field));
    if (check.accepted()) return std::nullopt;
    return std::move(check.message);
}

std::string NumberRangeRefusal(const CcsiField& field) {
    return NumberRangeMessage(numberRulesOf(field));
}

// A blank text is accepted as no answer. A text that reads as no date keeps its trimmed form, and
// kDateFormatError becomes both the refusal and its caption.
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
    // Without a list, or with an empty text, the typed text is accepted as it stands.
    if (!list || v.text.empty()) return v;
    const bool digits = std::all_of(v.text.begin(), v.text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
    if (digits) {
        // Only the first nine digits are read, which always fits an unsigned long. "2" picks the
        // second entry, while "0" or a number past the end falls through to matching by text.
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
    // The text is taken when exactly one entry starts with it, or when the first match equals it
    // ignoring case. With the entries "Yes" and "Yesterday", "yes" gives "Yes" and "yest" gives
    // "Yesterday".
    if (matches.size() == 1 || (!matches.empty() && asciiLower(matches[0]) == lower)) {
        v.text = matches[0];
        return v;
    }
    // Any other text is kept as typed and is refused only when the field allows nothing but the
    // list's entries.
    if (field.flags & CcsiField::ListOnly)
        v.refusal = matches.empty() ? kNotAChoice : kSeveralChoices;
    return v;
}

} // namespace lawcrate
