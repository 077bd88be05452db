#pragma once
// What each kind of entry control accepts. Every view of the interview (the
// window, the terminal, an answers file) enters what the user typed through
// these rules, so the same words and limits hold everywhere.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lawcrate {

class CcsiField;
class Template;

inline constexpr const char* kAnswerYesOrNo = "Answer yes or no.";
inline constexpr const char* kNotAChoice = "That is not one of the choices.";
inline constexpr const char* kSeveralChoices =
    "Several choices start like that; type more of it or its number.";

// A typed text as an entered value: what the control now holds, or why it
// refuses the text (and then keeps what it held).
struct EnteredValue {
    std::string text;     // Windows-1252
    bool checked = false; // check boxes and options
    std::string refusal;  // empty when accepted
    std::string refusalCaption;
    bool accepted() const { return refusal.empty(); }
};

// The longest answer a field takes, in characters, unless the field has a
// shorter limit of its own (a date entry holds 29). It keeps one answer from
// making a document of any size.
inline constexpr std::size_t kMaxAnswerLength = 32000;

// The longest text the field's control takes.
std::size_t MaxAnswerLength(const CcsiField& field);

// The message that refuses a typed text longer than the field takes, or nothing.
std::optional<std::string> LengthRefusal(const CcsiField& field, std::string_view typed);

// "yes", "y", "x", "true", "1" and "no", "n", "false", "0", in any case.
std::optional<bool> ReadYesNo(std::string_view typed);

// A number box's check on leaving: empty, "$" alone and "%" alone are no
// answer; otherwise a number from 0 to 99,999,999 (100 for a percentage),
// with or without dollar and percent signs and thousands separators.
// Returns the message that refuses the text, or nothing.
std::optional<std::string> NumberRefusal(const CcsiField& field, std::string_view text);
// The message that refuses a number outside the field's range.
std::string NumberRangeRefusal(const CcsiField& field);

// A date box: the text is read as the date entry reads it and, when a date
// results, shown in the long-date form. An empty text is no answer.
EnteredValue EnterDate(std::string_view typed);

// A pick list: an entry by its number from 1, by its text or by the start
// of its text (any case); any other text unless the list allows only its
// entries.
EnteredValue EnterPickListText(const Template& t, const CcsiField& field, std::string_view typed);

} // namespace lawcrate
