/*
 * Tests MaskedText, an entry box whose mask compiles into placeholders, which take typed
 * characters of one class, and literals, which are shown fixed. Box sets the mask first and then
 * the value, since the value is placed only into the mask's placeholders. Edits take display
 * positions: a caret plus a selection start and end, with the end exclusive and the order free.
 * Each edit returns a MaskEdit holding accepted, changed and the new caret. Reading the value
 * drops literals, undo keeps one text to swap with, read-only refuses edits, and insert mode must
 * be allowed before it can be toggled.
 */
#include <gtest/gtest.h>

#include "app/masked_text.h"

namespace lawcrate {
namespace {

// Placeholder searches return this when no placeholder qualifies.
constexpr std::size_t npos = std::string::npos;
// Fourteen display positions, with placeholders at 1-3, 6-8 and 10-13 and literals at 0, 4, 5 and
// 9.
constexpr const char* kPhone = "(999) 999-9999";

MaskedText Box(std::string_view mask, std::string_view value = "") {
    MaskedText box;
    box.setMask(mask);
    box.setValue(value);
    return box;
}

// The letters 9, A, N, L, U and X become placeholders, shown as blanks while empty. "/" makes the
// next character a literal, and a trailing "/" vanishes. Lower-case letters and bytes above 127
// stay literals. An empty box has an empty value.
TEST(MaskedText, CompilesMasksIntoPlaceholdersAndLiterals) {
    const struct {
        const char* name;
        std::string mask;
        std::string blank;        // the display of the empty box
        std::string placeholders; // 'p' at each placeholder, '.' at each literal
    } cases[] = {
        {"telephone", kPhone, "(   )    -    ", ".ppp..ppp.pppp"},
        {"every letter", "9ANLUX", "      ", "pppppp"},
        {"an escaped letter is a literal", "/99/A", "9 A", ".p."},
        {"an escaped escape", "9//9", " / ", "p.p"},
        {"a trailing escape is dropped", "99/", "  ", "pp"},
        {"an escape alone", "/", "", ""},
        {"lower-case letters are literals", "9a", " a", "p."},
        {"a literal above 127 stays a literal", "9\xB9\xC1", " \xB9\xC1", "p.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MaskedText box = Box(c.mask);
        EXPECT_EQ(box.display(), c.blank);
        std::string kinds;
        for (std::size_t i = 0; i < box.size(); ++i)
            kinds += box.isPlaceholder(i) ? 'p' : '.';
        EXPECT_EQ(kinds, c.placeholders);
        EXPECT_EQ(box.value(true), "");
    }
}

// setMaskType(5) gives the telephone mask. An unknown type returns false and keeps the mask
// already set, and type 25 shows seven blanks.
TEST(MaskedText, PredefinedMaskTypes) {
    MaskedText box;
    EXPECT_TRUE(box.setMaskType(5));
    EXPECT_EQ(box.display(), "(   )    -    ");
    for (int type : {4, 5, 7, 12, 20, 21, 22, 23, 24, 25})
        EXPECT_TRUE(MaskedText::PredefinedMask(type)) << type;
    for (int type : {0, 1, 3, 6, 13, 19, 26, -5}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(MaskedText::PredefinedMask(type));
        // An unknown type leaves the mask as it was.
        EXPECT_FALSE(box.setMaskType(type));
        EXPECT_EQ(box.display(), "(   )    -    ");
    }
    ASSERT_TRUE(box.setMaskType(25));
    EXPECT_EQ(box.display(), "       ");
}

// 9 takes only digits. A takes letters as typed, while L stores them lower-case and U upper-case.
// N takes letters and digits. X takes any printable byte, including a space and bytes above 127,
// but not a tab. The letter classes refuse bytes above 127.
TEST(MaskedText, CharacterClasses) {
    const struct {
        char letter, typed;
        std::optional<char> stored;
    } cases[] = {
        {'9', '7', '7'},
        {'9', 'a', std::nullopt},
        {'9', ' ', std::nullopt},
        {'A', 'q', 'q'},
        {'A', 'Q', 'Q'},
        {'A', '5', std::nullopt},
        {'L', 'Q', 'q'},
        {'L', 'q', 'q'},
        {'L', '-', std::nullopt},
        {'U', 'b', 'B'},
        {'U', '\xE9', std::nullopt},
        {'N', '5', '5'},
        {'N', 'z', 'z'},
        {'N', '\xC9', std::nullopt},
        {'N', '_', std::nullopt},
        {'X', '-', '-'},
        {'X', '\xE9', '\xE9'},
        {'X', ' ', ' '},
        {'X', '\t', std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.letter) + " takes '" + c.typed + "'");
        // Accepted gives the character to store, already converted in case, or nullopt when it is
        // refused.
        EXPECT_EQ(MaskedText::Accepted(c.letter, c.typed), c.stored);
    }
}

// Characters that fit no placeholder, such as hyphens and parentheses, are skipped, and any
// surplus is dropped. Inserting "00" at 7 into 5551234567 moves 2, 3, 4, 5 on to 10-13 and drops
// the 6 and the 7, giving "(555) 100-2345". Without skipBlanks, a blank leaves its placeholder
// empty.
TEST(MaskedText, SetValueFillsPlaceholdersSkippingWhatDoesNotFit) {
    const struct {
        const char* name;
        const char* mask;
        std::string before; // set first, from position 0
        std::string text;
        std::size_t start;
        bool insert, skipBlanks;
        std::string display;
    } cases[] = {
        {"digits with hyphens", kPhone, "", "555-123-4567", 0, false, true, "(555) 123-4567"},
        {"a written telephone number", kPhone, "", "(555) 123-4567", 0, false, true,
         "(555) 123-4567"},
        {"from 0 the box is emptied first", kPhone, "9999999999", "12", 0, false, true,
         "(12 )    -    "},
        {"from a literal, the next placeholder", kPhone, "", "12", 4, false, true,
         "(   ) 12 -    "},
        {"overwriting later on", kPhone, "5551234567", "00", 7, false, true, "(555) 100-4567"},
        {"inserting shifts the rest right and drops the last", kPhone, "5551234567", "00", 7, true,
         true, "(555) 100-2345"},
        {"a blank empties a placeholder unless blanks are skipped", kPhone, "", "1 2", 0, false,
         false, "(1 2)    -    "},
        {"blanks skipped", kPhone, "", "1 2", 0, false, true, "(12 )    -    "},
        {"more text than placeholders", "99", "", "12345", 0, false, true, "12"},
        {"case converted", "UUL", "", "abC", 0, false, true, "ABc"},
        {"a start past the mask does nothing", kPhone, "5551234567", "1", 14, false, true,
         "(555) 123-4567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MaskedText box = Box(c.mask, c.before);
        box.setValue(c.text, c.start, c.insert, c.skipBlanks);
        EXPECT_EQ(box.display(), c.display);
    }
    // A box with no mask has no placeholders, so setValue shows nothing.
    MaskedText none;
    none.setValue("123");
    EXPECT_EQ(none.display(), "");
}

// value(true) trims trailing blanks but keeps blanks inside the value, as "1 3" shows.
// value(false) returns all ten placeholders. In "/99-99" the escaped 9 is a literal, so "123"
// fills the three placeholders.
TEST(MaskedText, ValueLeavesLiteralsOut) {
    EXPECT_EQ(Box(kPhone, "5551234567").value(true), "5551234567");
    EXPECT_EQ(Box(kPhone, "12345").value(true), "12345");
    EXPECT_EQ(Box(kPhone, "12345").value(false), "12345     ");
    EXPECT_EQ(Box("/99-99", "123").value(true), "123");
    MaskedText holes = Box(kPhone);
    holes.setValue("1 3", 0, false, false);
    EXPECT_EQ(holes.value(true), "1 3");
}

TEST(MaskedText, TypingWritesAtTheNextPlaceholder) {
    MaskedText box = Box(kPhone);
    // Position 0 holds the literal "(", so the first placeholder is 1.
    std::size_t caret = box.firstPlaceholder();
    EXPECT_EQ(caret, 1u);
    for (char c : std::string("55512")) {
        // Passing the caret as both selection ends means nothing is selected. After the third
        // digit the caret jumps over ") " to 6, so five digits end at 8.
        const MaskEdit e = box.type(c, caret, caret, caret);
        ASSERT_TRUE(e.accepted);
        EXPECT_TRUE(e.changed);
        caret = e.caret;
    }
    EXPECT_EQ(box.display(), "(555) 12 -    ");
    EXPECT_EQ(caret, 8u);

    // A letter in a digit's place: refused, nothing moves.
    const MaskEdit refused = box.type('a', caret, caret, caret);
    EXPECT_FALSE(refused.accepted);
    EXPECT_FALSE(refused.changed);
    EXPECT_EQ(box.display(), "(555) 12 -    ");

    // From a literal the next placeholder takes it.
    EXPECT_EQ(box.type('9', 4, 4, 4).caret, 7u);
    EXPECT_EQ(box.display(), "(555) 92 -    ");

    // The last placeholder: the caret ends after it; past it there is nowhere to type.
    const MaskEdit last = box.type('7', 13, 13, 13);
    EXPECT_TRUE(last.accepted);
    EXPECT_EQ(last.caret, 14u);
    EXPECT_FALSE(box.type('8', 14, 14, 14).accepted);
    EXPECT_EQ(box.display(), "(555) 92 -   7");
}

// Positions 6-11 cover placeholders 6, 7, 8 and 10, which hold "1234". They are removed, "567"
// moves left, and the 9 goes into 6.
TEST(MaskedText, TypingOverASelectionReplacesIt) {
    MaskedText box = Box(kPhone, "5551234567");
    // Selecting "1234" across the hyphen: the rest moves left, the 9 goes first.
    const MaskEdit e = box.type('9', 6, 6, 11);
    ASSERT_TRUE(e.accepted);
    EXPECT_EQ(box.display(), "(555) 956-7   ");
    EXPECT_EQ(e.caret, 7u);
    // A selection holding only literals has no placeholder to type into.
    EXPECT_FALSE(box.type('1', 4, 4, 6).accepted);
    EXPECT_EQ(box.display(), "(555) 956-7   ");
    // A reversed selection (dragged to the left) is the same selection.
    EXPECT_TRUE(box.type('0', 0, 3, 1).accepted);
    EXPECT_EQ(box.display(), "(059) 567-    ");
}

// Backspace at 8 on "12345" removes the 5 at placeholder 7, leaving the caret at 7. Delete at a
// literal removes the next placeholder's character but moves the caret to it, as 9 goes to 10. A
// selection of 3..7 covers placeholders 3 and 6 with either key.
TEST(MaskedText, BackspaceAndDeleteShiftLaterCharactersLeft) {
    enum Op { Backspace, Delete };
    const struct {
        const char* name;
        const char* value;
        Op op;
        std::size_t caret, selStart, selEnd;
        std::string display;
        std::size_t caretAfter;
        bool changed;
    } cases[] = {
        {"backspace removes the fifth of five digits", "12345", Backspace, 8, 8, 8,
         "(123) 4  -    ", 7, true},
        {"backspace over a literal takes the digit before it", "5551234567", Backspace, 6, 6, 6,
         "(551) 234-567 ", 3, true},
        {"backspace at the first placeholder does nothing", "5551234567", Backspace, 1, 1, 1,
         "(555) 123-4567", 1, false},
        {"delete takes the caret's placeholder", "5551234567", Delete, 2, 2, 2, "(551) 234-567 ", 2,
         true},
        {"delete from a literal takes the next placeholder", "5551234567", Delete, 9, 9, 9,
         "(555) 123-567 ", 10, true},
        {"delete at the end of the mask does nothing", "5551234567", Delete, 14, 14, 14,
         "(555) 123-4567", 14, false},
        {"a selection goes, with either key", "5551234567", Backspace, 3, 3, 7, "(552) 345-67  ", 3,
         true},
        {"a selection goes, with either key", "5551234567", Delete, 3, 3, 7, "(552) 345-67  ", 3,
         true},
        {"a selection of literals removes nothing", "5551234567", Delete, 4, 4, 6, "(555) 123-4567",
         4, false},
        {"everything selected", "5551234567", Delete, 0, 0, 14, "(   )    -    ", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MaskedText box = Box(kPhone, c.value);
        // Both keys report accepted even when nothing moves, so only changed tells a no-op apart.
        const MaskEdit e = c.op == Backspace ? box.backspace(c.caret, c.selStart, c.selEnd)
                                             : box.deleteForward(c.caret, c.selStart, c.selEnd);
        EXPECT_TRUE(e.accepted);
        EXPECT_EQ(e.changed, c.changed);
        EXPECT_EQ(box.display(), c.display);
        EXPECT_EQ(e.caret, c.caretAfter);
    }
}

// Paste inserts and pushes the box's contents right. Unlike setValue, pasting at 0 does not empty
// the box first. The caret ends at the placeholder after the last pasted character: "123" before
// "4567" leaves it at 6. A paste with nothing that fits is still accepted.
TEST(MaskedText, PasteInsertsWhatFitsFromTheCaret) {
    const struct {
        const char* name;
        const char* mask;
        const char* value;
        std::string pasted;
        std::size_t caret, selStart, selEnd;
        std::string display;
        std::size_t caretAfter;
    } cases[] = {
        {"a written telephone number into an empty box", kPhone, "", "(555) 123-4567", 1, 1, 1,
         "(555) 123-4567", 14},
        {"inserted before what the box holds", kPhone, "4567", "123", 1, 1, 1, "(123) 456-7   ", 6},
        {"at position 0 the box is not emptied", "99999", "345", "12", 0, 0, 0, "12345", 2},
        {"in place of the selection", kPhone, "5551234567", "89", 6, 6, 9, "(555) 894-567 ", 8},
        {"nothing that fits", kPhone, "555", "abc", 6, 6, 6, "(555)    -    ", 6},
        {"past the last placeholder", "99-", "12", "3", 3, 3, 3, "12-", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MaskedText box = Box(c.mask, c.value);
        const MaskEdit e = box.paste(c.pasted, c.caret, c.selStart, c.selEnd);
        EXPECT_TRUE(e.accepted);
        EXPECT_EQ(box.display(), c.display);
        EXPECT_EQ(e.caret, c.caretAfter);
    }
}

// Only placeholders inside the range are copied, in either order. Empty ones become spaces and
// literals are left out. copy(3, 8) reads placeholders 3, 6 and 7, which give "512". An end past
// the mask stops at its end.
TEST(MaskedText, CopyTakesOnlyTheSelectedPlaceholders) {
    const MaskedText box = Box(kPhone, "5551234");
    EXPECT_EQ(box.copy(0, 14), "5551234   ");
    EXPECT_EQ(box.copy(3, 8), "512");
    EXPECT_EQ(box.copy(8, 3), "512");
    EXPECT_EQ(box.copy(4, 6), "");
    EXPECT_EQ(box.copy(12, 40), "  ");
}

// The box keeps one earlier text, so a second undo swaps back and acts as redo. A refused edit
// keeps that text. Read-only and a new mask both leave nothing to undo.
TEST(MaskedText, UndoSwapsWithTheTextBeforeTheLastChange) {
    MaskedText box = Box(kPhone, "555");
    EXPECT_FALSE(box.canUndo());
    EXPECT_FALSE(box.undo());
    box.type('1', 6, 6, 6);
    ASSERT_TRUE(box.canUndo());
    EXPECT_TRUE(box.undo());
    EXPECT_EQ(box.display(), "(555)    -    ");
    // Undo again redoes.
    EXPECT_TRUE(box.undo());
    EXPECT_EQ(box.display(), "(555) 1  -    ");
    // A refused edit keeps the undo text of the last change.
    box.type('x', 7, 7, 7);
    EXPECT_TRUE(box.undo());
    EXPECT_EQ(box.display(), "(555)    -    ");
    box.setReadOnly(true);
    EXPECT_FALSE(box.canUndo());
    box.setReadOnly(false);
    box.setMask("99");
    EXPECT_FALSE(box.canUndo());
}

// Copy still works while read-only and returns all ten placeholders, blanks included.
TEST(MaskedText, ReadOnlyRefusesEveryEdit) {
    MaskedText box = Box(kPhone, "555");
    box.setReadOnly(true);
    EXPECT_FALSE(box.type('1', 6, 6, 6).accepted);
    EXPECT_FALSE(box.backspace(4, 4, 4).accepted);
    EXPECT_FALSE(box.deleteForward(1, 1, 1).accepted);
    EXPECT_FALSE(box.backspace(1, 1, 3).accepted);
    EXPECT_FALSE(box.paste("123", 6, 6, 6).accepted);
    EXPECT_EQ(box.display(), "(555)    -    ");
    EXPECT_EQ(box.copy(0, 14), "555       ");
}

// Toggling has no effect until insertion is allowed. In insert mode typing pushes the placeholders
// right, and once the last one is filled a further key is refused. Selecting 1..2 first removes
// the 1 and frees the room for the 9.
TEST(MaskedText, InsertModeShiftsRightAndBeepsWhenFull) {
    MaskedText box = Box("999", "12");
    box.toggleInsertMode();
    EXPECT_FALSE(box.insertMode()) << "insert mode is off unless allowed";
    box.setInsertAllowed(true);
    box.toggleInsertMode();
    ASSERT_TRUE(box.insertMode());
    const MaskEdit e = box.type('0', 0, 0, 0);
    ASSERT_TRUE(e.accepted);
    EXPECT_EQ(box.display(), "012");
    EXPECT_EQ(e.caret, 1u);
    EXPECT_FALSE(box.type('9', 1, 1, 1).accepted);
    EXPECT_EQ(box.display(), "012");
    // Replacing a selection frees the room it needs.
    EXPECT_TRUE(box.type('9', 1, 1, 2).accepted);
    EXPECT_EQ(box.display(), "092");
}

// Moves skip literals: Right from 3 lands on 6 and Left from 10 on 8. They stop at 1 and 14. End
// goes just after the last filled placeholder, which is 7 for "5551", 1 for an empty box, and 3 in
// "-99-" after 2.
TEST(MaskedText, CaretMovesSkipLiterals) {
    const MaskedText box = Box(kPhone, "5551");
    const struct {
        CaretMove move;
        std::size_t from, to;
    } cases[] = {
        {CaretMove::Right, 3, 6},   {CaretMove::Right, 0, 1}, {CaretMove::Right, 13, 14},
        {CaretMove::Right, 14, 14}, {CaretMove::Left, 6, 3},  {CaretMove::Left, 10, 8},
        {CaretMove::Left, 1, 1},    {CaretMove::Home, 12, 1}, {CaretMove::End, 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.move)) + " from " + std::to_string(c.from));
        EXPECT_EQ(box.moveCaret(c.move, c.from), c.to);
    }
    EXPECT_EQ(Box(kPhone).moveCaret(CaretMove::End, 5), 1u);
    EXPECT_EQ(Box("-99-", "12").moveCaret(CaretMove::End, 0), 3u);
}

// nextPlaceholder and previousPlaceholder look strictly after or before the position. A position
// past the end finds the last placeholder, 13, and a mask of only literals has none.
TEST(MaskedText, PlaceholderSearches) {
    const MaskedText box = Box(kPhone);
    EXPECT_EQ(box.firstPlaceholder(), 1u);
    EXPECT_EQ(box.placeholderAtOrAfter(4), 6u);
    EXPECT_EQ(box.placeholderAtOrAfter(6), 6u);
    EXPECT_EQ(box.nextPlaceholder(6), 7u);
    EXPECT_EQ(box.nextPlaceholder(13), npos);
    EXPECT_EQ(box.previousPlaceholder(6), 3u);
    EXPECT_EQ(box.previousPlaceholder(1), npos);
    EXPECT_EQ(box.previousPlaceholder(100), 13u);
    EXPECT_EQ(Box("--").firstPlaceholder(), npos);
}

// With "5551" the next place to type is 7. Clicks on empty placeholders, on literals before them
// or past the end go there, while clicks on or before filled ones stay put. An empty box sends a
// click to 1, and a full one to 14.
TEST(MaskedText, AClickLandsOnTheNextPlaceToType) {
    const MaskedText box = Box(kPhone, "5551");
    const struct {
        const char* name;
        std::size_t click, caret;
    } cases[] = {
        {"on a filled placeholder it stays", 2, 2},
        {"on an empty placeholder, the first empty one after the filled", 12, 7},
        {"on a literal before a filled placeholder it stays", 4, 4},
        {"on a literal before an empty placeholder", 9, 7},
        {"at the end of the mask, back over empties and literals", 14, 7},
        {"past the end", 30, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(box.caretForClick(c.click), c.caret);
    }
    EXPECT_EQ(Box(kPhone).caretForClick(14), 1u);
    EXPECT_EQ(Box(kPhone, "5551234567").caretForClick(14), 14u);
}

} // namespace
} // namespace lawcrate
