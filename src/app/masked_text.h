#pragma once
// The text of a masked entry box (telephone numbers, social security
// numbers and other fixed-format codes): a mask of placeholders, each taking
// one character of a class, and literals that are shown and skipped. The box
// always shows every literal and a blank at each empty placeholder, so the
// user types only the variable characters. The window forwards keys, clicks
// and the clipboard here and shows display() with the returned caret.
//
// Positions are display positions; a caret stands before the character at
// its position. A selection is [selStart, selEnd), empty when both are equal.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lawcrate {

// One position of a mask: a placeholder with its class letter (9 A L U N X)
// or a literal character. Kept apart rather than marked in the character,
// so that any literal byte, above 127 too, stays a literal.
struct MaskSlot {
    bool placeholder = false;
    char letter = 0;
    bool operator==(const MaskSlot&) const = default;
};

// What an edit did. A refused edit (a beep) changes nothing.
struct MaskEdit {
    bool accepted = true;
    std::size_t caret = 0;
    bool changed = false; // the display text differs from before
};

enum class CaretMove { Left, Right, Home, End };

class MaskedText {
  public:
    static constexpr char kBlank = ' ';

    // The masks of the masked field kinds: 4, 5 (telephone), 7 (social
    // security), 12 (nine digits), 20 to 25.
    static std::optional<std::string> PredefinedMask(int type);
    // The mask text read into slots: "/" makes the next character a literal
    // and is dropped itself, also when it ends the mask.
    static std::vector<MaskSlot> CompileMask(std::string_view mask);
    // Whether c fits a placeholder of the letter, and as what (L and U
    // change the case). Control characters fit nothing.
    static std::optional<char> Accepted(char letter, char c);

    // Compiles the mask, shows it blank and forgets the undo text.
    void setMask(std::string_view mask);
    // A predefined mask; false, and nothing changed, for an unknown type.
    bool setMaskType(int type);

    // (Not named slots: Qt reserves that word.)
    const std::vector<MaskSlot>& maskSlots() const { return slots_; }
    // As long as the mask: the literals and the placeholders' characters.
    const std::string& display() const { return display_; }
    std::size_t size() const { return slots_.size(); }

    bool isPlaceholder(std::size_t pos) const;
    // Placeholder positions; npos when there is none.
    std::size_t firstPlaceholder() const;
    std::size_t placeholderAtOrAfter(std::size_t pos) const;
    std::size_t nextPlaceholder(std::size_t pos) const;     // after pos
    std::size_t previousPlaceholder(std::size_t pos) const; // before pos
    // Just after the last filled placeholder; the first placeholder when none is filled.
    std::size_t endCaret() const;

    // The placeholders' characters in order, an empty one as a blank; with
    // trim, without trailing blanks. Answers are stored in this form.
    std::string value(bool trim) const;
    // Fills placeholders from start on with the characters of text that fit
    // them, skipping the others; a blank empties a placeholder unless
    // skipBlanks. From position 0 the box is emptied first. Insert shifts
    // later characters right instead of overwriting them.
    void setValue(std::string_view text, std::size_t start = 0, bool insert = false,
                  bool skipBlanks = true);

    // --- Editing by the user ---
    void setReadOnly(bool on) { readOnly_ = on; }
    bool readOnly() const { return readOnly_; }
    void setInsertAllowed(bool on);
    bool insertMode() const { return insertMode_; }
    // The Insert key: toggles insert mode where it is allowed.
    void toggleInsertMode();

    // A typed character: written to the first placeholder at or after the
    // caret (or at the start of the selection, replacing it).
    MaskEdit type(char c, std::size_t caret, std::size_t selStart, std::size_t selEnd);
    MaskEdit backspace(std::size_t caret, std::size_t selStart, std::size_t selEnd);
    MaskEdit deleteForward(std::size_t caret, std::size_t selStart, std::size_t selEnd);
    // Replaces the selection by the characters of text that fit, inserted
    // from the caret on. Cut is copy() and then deleteForward().
    MaskEdit paste(std::string_view text, std::size_t caret, std::size_t selStart,
                   std::size_t selEnd);
    // The selected placeholders' characters (blanks as spaces), no literals.
    std::string copy(std::size_t selStart, std::size_t selEnd) const;

    bool canUndo() const { return !undo_.empty() && !readOnly_; }
    // Swaps the display with the text before the last change; the window
    // then selects all. False when there is nothing to undo.
    bool undo();
    void forgetUndo() { undo_.clear(); }

    // Where the caret goes for a key without Shift.
    std::size_t moveCaret(CaretMove move, std::size_t caret) const;
    // Where a click without a selection puts the caret: on the first empty
    // placeholder after the filled ones, unless the click hit a filled one.
    std::size_t caretForClick(std::size_t pos) const;

  private:
    std::string blankDisplay() const;
    bool isFilled(std::size_t pos) const { return display_[pos] != kBlank; }
    // Placeholder after pos, or just after the last placeholder when none follows.
    std::size_t caretAfter(std::size_t pos) const;
    // Removes the placeholders' characters of [from, to) from text, moving
    // the later placeholders' characters left; literals never move.
    void deleteShift(std::string& text, std::size_t from, std::size_t to) const;
    // Puts c at placeholder pos of text, later characters moving one
    // placeholder right (the last one's is lost).
    void insertShift(std::string& text, std::size_t pos, char c) const;
    // Fills text from the placeholder at or after pos; returns the position
    // after the last placeholder written (pos's placeholder when none was).
    std::size_t fill(std::string& text, std::string_view chars, std::size_t pos, bool insert,
                     bool skipBlanks) const;
    MaskEdit commit(std::string text, std::size_t caret);
    std::pair<std::size_t, std::size_t> selection(std::size_t a, std::size_t b) const;

    std::vector<MaskSlot> slots_;
    std::string display_;
    std::string undo_;
    bool readOnly_ = false;
    bool insertAllowed_ = false;
    bool insertMode_ = false;
};

} // namespace lawcrate
