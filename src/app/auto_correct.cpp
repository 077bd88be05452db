/*
 * Turns a misspelled short word just before the caret into its correction when a separator is
 * typed. AutoCorrectOnSeparator walks back from the caret to find the last word, and CorrectedWord
 * lower-cases it, looks it up in the fixed pair list and copies the typed capitals onto the
 * correction. The result is how many characters to remove and what to insert. Nothing is returned
 * for a selection, a word over three characters or a word not on the list.
 */
#include "app/auto_correct.h"

namespace lawcrate {

namespace {

// The longest misspelling on the list. Longer words are rejected without a lookup, and the
// backward scan gives up just past this many characters.
constexpr std::size_t kLongestWord = 3;

// Only A to Z change; every other byte passes as it is, so a word holding one can never match the
// list.
char asciiLowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

const std::array<AutoCorrectPair, 37>& AutoCorrectList() {
    // The misspellings are all distinct, so the first match in CorrectedWord is the only one. Two
    // misspellings, "hte" and "teh", both give "the".
    static constexpr std::array<AutoCorrectPair, 37> kList = {{
        {"adn", "and"}, {"aer", "are"}, {"ayn", "any"}, {"cna", "can"}, {"ddi", "did"},
        {"eh", "he"},   {"em", "me"},   {"ew", "we"},   {"edn", "end"}, {"fi", "if"},
        {"fo", "of"},   {"hda", "had"}, {"hmi", "him"}, {"hre", "her"}, {"hsa", "has"},
        {"hte", "the"}, {"mya", "may"}, {"na", "an"},   {"ni", "in"},   {"nto", "not"},
        {"od", "do"},   {"os", "so"},   {"ot", "to"},   {"ptu", "put"}, {"ro", "or"},
        {"sa", "as"},   {"si", "is"},   {"su", "us"},   {"seh", "she"}, {"ta", "at"},
        {"teh", "the"}, {"ti", "it"},   {"ues", "use"}, {"yb", "by"},   {"ym", "my"},
        {"yse", "yes"}, {"yuo", "you"},
    }};
    return kList;
}

bool IsWordSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::optional<std::string> CorrectedWord(std::string_view word) {
    if (word.empty() || word.size() > kLongestWord) return std::nullopt;
    std::string lower;
    for (const char c : word)
        lower += asciiLowerChar(c);
    for (const auto& [wrong, right] : AutoCorrectList()) {
        if (wrong != lower) continue;
        std::string corrected(right);
        // Case is copied position by position: "TEH" gives "THE" and "tEh" gives "tHe".
        for (std::size_t i = 0; i < word.size() && i < corrected.size(); ++i)
            if (word[i] >= 'A' && word[i] <= 'Z')
                corrected[i] = static_cast<char>(corrected[i] - 'a' + 'A');
        return corrected;
    }
    return std::nullopt;
}

std::optional<AutoCorrection> AutoCorrectOnSeparator(std::string_view textBeforeCaret,
                                                     bool textSelected) {
    if (textSelected) return std::nullopt;
    // Only the last word counts, so a long text costs no more than a short one.
    std::size_t start = textBeforeCaret.size();
    while (start > 0 && !IsWordSeparator(textBeforeCaret[start - 1]) &&
           textBeforeCaret.size() - start <= kLongestWord)
        --start;
    if (start > 0 && !IsWordSeparator(textBeforeCaret[start - 1])) return std::nullopt;
    const std::string_view word = textBeforeCaret.substr(start);
    std::optional<std::string> corrected = CorrectedWord(word);
    if (!corrected) return std::nullopt;
    // remove is the typed word's length, which for every pair equals the correction's.
    return AutoCorrection{word.size(), std::move(*corrected)};
}

} // namespace lawcrate
