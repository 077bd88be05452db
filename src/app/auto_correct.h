#pragma once
// AutoCorrect: the few misspellings of short words that fingers make most,
// put right when the word ends. Text boxes and the pick list's text box call
// it when a separator is typed, before the separator goes in.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lawcrate {

// Misspelling and correction, both in lower case, each pair of one length.
using AutoCorrectPair = std::pair<std::string_view, std::string_view>;
const std::array<AutoCorrectPair, 37>& AutoCorrectList();

// Blank, tab, line feed and carriage return end a word.
bool IsWordSeparator(char c);

// The correction of a word of 1 to 3 characters on the list (any case),
// each character upper case where the typed word's is: "Teh" -> "The".
std::optional<std::string> CorrectedWord(std::string_view word);

// Remove this many characters before the caret, then type insert.
struct AutoCorrection {
    std::size_t remove = 0;
    std::string insert;
    bool operator==(const AutoCorrection&) const = default;
};

// What to put right when a separator is typed: the word just before the
// caret, after the last separator. Nothing when text is selected. Only the
// text before the caret matters, whatever the length of the whole text.
std::optional<AutoCorrection> AutoCorrectOnSeparator(std::string_view textBeforeCaret,
                                                     bool textSelected);

} // namespace lawcrate
