/*
 * Tests the auto-correction that fires when a separator is typed after a word. The first test
 * checks the built-in list of misspelling pairs against CorrectedWord. The table-driven test gives
 * AutoCorrectOnSeparator the text before the caret and a selection flag, and compares the optional
 * result: how many characters before the caret to replace, and the replacement. The last tests
 * cover a very long text and the exact set of separator characters.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/auto_correct.h"

namespace lawcrate {
namespace {

TEST(AutoCorrect, TheListPairsWordsOfOneLength) {
    std::set<std::string_view> misspellings;
    for (const auto& [wrong, right] : AutoCorrectList()) {
        SCOPED_TRACE(wrong);
        // A duplicate misspelling would make the lookup ambiguous; insert().second is false when
        // the word is already in the set.
        EXPECT_TRUE(misspellings.insert(wrong).second) << "listed twice";
        EXPECT_EQ(wrong.size(), right.size());
        // The 1 to 3 length bound matches the table case where a four-letter word is never looked
        // at.
        EXPECT_TRUE(wrong.size() >= 1 && wrong.size() <= 3);
        EXPECT_NE(wrong, right);
        EXPECT_EQ(CorrectedWord(wrong), std::string(right));
    }
}

TEST(AutoCorrect, CorrectionsWhenASeparatorIsTyped) {
    const struct {
        const char* name;
        std::string before; // the text before the caret
        bool selected;
        // std::nullopt means the typed separator leaves the text alone. Otherwise the count equals
        // the replaced word's length, e.g. 2 for "fo" after "\r\n".
        std::optional<AutoCorrection> correction;
    } cases[] = {
        {"a misspelling", "teh", false, AutoCorrection{3, "the"}},
        {"the case of each letter carries over", "Teh", false, AutoCorrection{3, "The"}},
        {"all capitals", "TEH", false, AutoCorrection{3, "THE"}},
        {"a capital in the middle", "aDn", false, AutoCorrection{3, "aNd"}},
        {"the last word of a sentence", "I went to teh", false, AutoCorrection{3, "the"}},
        {"after a tab", "x\tyuo", false, AutoCorrection{3, "you"}},
        {"after a line break", "one\r\nfo", false, AutoCorrection{2, "of"}},
        {"two letters", "Ti", false, AutoCorrection{2, "It"}},
        {"a word on no list", "cat", false, std::nullopt},
        {"a correct word", "the", false, std::nullopt},
        {"four letters are never looked at", "tehh", false, std::nullopt},
        {"a misspelling at the end of a longer word", "bateh", false, std::nullopt},
        {"punctuation belongs to the word", "teh.", false, std::nullopt},
        {"the text already ends with a separator", "teh ", false, std::nullopt},
        {"an empty text", "", false, std::nullopt},
        {"text is selected", "teh", true, std::nullopt},
        {"a letter outside ASCII matches nothing", "t\xC9h", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutoCorrectOnSeparator(c.before, c.selected), c.correction);
    }
}

// With the space, the word before the caret is "hte", three letters, so 3 characters are replaced.
// Without it, the word runs to 5003 letters and is not corrected, even though it ends in a listed
// misspelling.
TEST(AutoCorrect, OnlyTheWordBeforeTheCaretOfALongTextCounts) {
    const std::string longText = std::string(5000, 'x') + " hte";
    EXPECT_EQ(AutoCorrectOnSeparator(longText, false), (AutoCorrection{3, "the"}));
    EXPECT_EQ(AutoCorrectOnSeparator(std::string(5000, 'x') + "hte", false), std::nullopt);
}

TEST(AutoCorrect, Separators) {
    // Only these four characters split words. That is why "teh." keeps its period and is not
    // corrected, and why NUL and byte 0xA0 join the word.
    for (char c : {' ', '\t', '\n', '\r'})
        EXPECT_TRUE(IsWordSeparator(c)) << int(c);
    for (char c : {'.', ',', '-', '\0', '\xA0'})
        EXPECT_FALSE(IsWordSeparator(c)) << int(c);
}

} // namespace
} // namespace lawcrate
