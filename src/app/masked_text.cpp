/*
 * Keeps a compiled mask and a display string of the same length, in which literals stay put and
 * each placeholder holds a fitting character or a blank. Every edit works on a copy of the
 * display, changed through deleteShift, insertShift or fill, and hands it to commit, which swaps
 * it in and, when it differs, keeps the previous display as the single undo text. Placeholders are
 * found by scanning the slots, so they may lie anywhere between literals.
 */
#include "app/masked_text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lawcrate {

namespace {

constexpr std::string_view kMaskLetters = "9ANLUX";
constexpr char kEscape = '/';
constexpr std::size_t npos = std::string::npos;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char toUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char toLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::optional<std::string> MaskedText::PredefinedMask(int type) {
    static constexpr std::array<std::pair<int, const char*>, 10> kMasks = {{
        {4, "XXXXX"},
        {5, "(999) 999-9999"},
        {7, "999-99-9999"},
        {12, "999-999-999"},
        {20, "(999) 999-9999 [9999]"},
        {21, "(999) 999-9999 [99999]"},
        {22, "99999"},
        {23, "999999999"},
        {24, "99999-999999"},
        {25, "NNNXNNN"},
    }};
    for (const auto& [t, mask] : kMasks)
        if (t == type) return std::string(mask);
    return std::nullopt;
}

std::vector<MaskSlot> MaskedText::CompileMask(std::string_view mask) {
    std::vector<MaskSlot> slots;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == kEscape) {
            // A trailing escape has nothing to make literal.
            if (++i < mask.size()) slots.push_back({false, mask[i]});
        } else {
            // Example: "999-99-9999" gives eleven slots, nine placeholders with letter 9 and two
            // literal dashes.
            slots.push_back({kMaskLetters.find(mask[i]) != npos, mask[i]});
        }
    }
    return slots;
}

std::optional<char> MaskedText::Accepted(char letter, char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes are refused before the class is looked at, so even X takes none of them; bytes
    // above 127 pass this test, and only X then takes them, since the letter and digit tests are
    // ASCII only.
    if (byte < 32 || byte == 127) return std::nullopt;
    switch (letter) {
    case '9':
        if (isDigit(c)) return c;
        break;
    case 'A':
        if (isLetter(c)) return c;
        break;
    case 'L':
        if (isLetter(c)) return toLower(c);
        break;
    case 'U':
        if (isLetter(c)) return toUpper(c);
        break;
    case 'N':
        if (isLetter(c) || isDigit(c)) return c;
        break;
    case 'X':
        return c;
    default:
        break;
    }
    return std::nullopt;
}

void MaskedText::setMask(std::string_view mask) {
    slots_ = CompileMask(mask);
    display_ = blankDisplay();
    undo_.clear();
}

bool MaskedText::setMaskType(int type) {
    const std::optional<std::string> mask = PredefinedMask(type);
    if (!mask) return false;
    setMask(*mask);
    return true;
}

std::string MaskedText::blankDisplay() const {
    std::string text;
    text.reserve(slots_.size());
    for (const MaskSlot& s : slots_)
        text += s.placeholder ? kBlank : s.letter;
    return text;
}

bool MaskedText::isPlaceholder(std::size_t pos) const {
    return pos < slots_.size() && slots_[pos].placeholder;
}

std::size_t MaskedText::firstPlaceholder() const {
    return placeholderAtOrAfter(0);
}

std::size_t MaskedText::placeholderAtOrAfter(std::size_t pos) const {
    for (std::size_t i = pos; i < slots_.size(); ++i)
        if (slots_[i].placeholder) return i;
    return npos;
}

std::size_t MaskedText::nextPlaceholder(std::size_t pos) const {
    return pos >= slots_.size() ? npos : placeholderAtOrAfter(pos + 1);
}

std::size_t MaskedText::previousPlaceholder(std::size_t pos) const {
    // Starts at min(pos, size) and goes down, so previousPlaceholder(size()) is the mask's last
    // placeholder; callers use it that way.
    for (std::size_t i = std::min(pos, slots_.size()); i-- > 0;)
        if (slots_[i].placeholder) return i;
    return npos;
}

std::size_t MaskedText::endCaret() const {
    // A placeholder holding a blank counts as empty; the result is one past the last filled
    // placeholder, which may be a literal's position or size().
    for (std::size_t i = slots_.size(); i-- > 0;)
        if (slots_[i].placeholder && isFilled(i)) return i + 1;
    const std::size_t first = firstPlaceholder();
    return first == npos ? 0 : first;
}

// Example with "(999) 999-9999": caretAfter(3) is 6, past the literals ") ", and caretAfter(13) is
// 14, the end; with no placeholders at all the caret stays at pos.
std::size_t MaskedText::caretAfter(std::size_t pos) const {
    const std::size_t next = nextPlaceholder(pos);
    if (next != npos) return next;
    const std::size_t last = previousPlaceholder(slots_.size());
    return last == npos ? pos : std::max(pos, last + 1);
}

std::string MaskedText::value(bool trim) const {
    std::string v;
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].placeholder) v += display_[i];
    // When every placeholder is blank, find_last_not_of gives npos and npos + 1 wraps to 0, so the
    // trimmed value is empty.
    if (trim) v.erase(v.find_last_not_of(kBlank) + 1);
    return v;
}

// Example with mask "999-99" and text "123-45": deleting [1, 2) moves "3", "4", "5" one
// placeholder left across the dash and blanks the last, giving "134-5 ". Each place reads from a
// later place not yet overwritten.
void MaskedText::deleteShift(std::string& text, std::size_t from, std::size_t to) const {
    std::vector<std::size_t> places;
    std::size_t removed = 0;
    for (std::size_t i = from; i < slots_.size(); ++i) {
        if (!slots_[i].placeholder) continue;
        if (i < to) ++removed;
        places.push_back(i);
    }
    for (std::size_t k = 0; k < places.size(); ++k)
        text[places[k]] = k + removed < places.size() ? text[places[k + removed]] : kBlank;
}

// Callers pass a placeholder position, so each step copies from the placeholder before i, which is
// pos or later. Example: "123-45" with "x" at 1 gives "1x2-34"; the "5" is lost.
void MaskedText::insertShift(std::string& text, std::size_t pos, char c) const {
    for (std::size_t i = previousPlaceholder(slots_.size()); i != npos && i > pos;) {
        const std::size_t before = previousPlaceholder(i);
        text[i] = text[before];
        i = before;
    }
    text[pos] = c;
}

std::size_t MaskedText::fill(std::string& text, std::string_view chars, std::size_t pos,
                             bool insert, bool skipBlanks) const {
    pos = placeholderAtOrAfter(pos);
    const std::size_t start = pos;
    std::size_t after = pos;
    for (const char c : chars) {
        if (pos == npos) break;
        std::optional<char> stored = Accepted(slots_[pos].letter, c);
        // An X placeholder takes a blank through Accepted, so skipBlanks skips blanks only at
        // placeholders whose class refuses them; a refused character never uses up a placeholder.
        if (!stored && c == kBlank && !skipBlanks) stored = kBlank;
        if (!stored) continue;
        if (insert)
            insertShift(text, pos, *stored);
        else
            text[pos] = *stored;
        after = caretAfter(pos);
        pos = nextPlaceholder(pos);
    }
    // after starts at the first placeholder, so when nothing fitted the caret goes there. Example
    // with "(999) 999-9999" from 0 and "555-1234": the dash is skipped, the digits fill 1 to 3, 6
    // to 8 and 10, and the result is 11.
    return start == npos ? npos : after;
}

void MaskedText::setValue(std::string_view text, std::size_t start, bool insert, bool skipBlanks) {
    if (start >= slots_.size()) return;
    if (start == 0) display_ = blankDisplay();
    fill(display_, text, start, insert, skipBlanks);
}

void MaskedText::setInsertAllowed(bool on) {
    insertAllowed_ = on;
    if (!on) insertMode_ = false;
}

void MaskedText::toggleInsertMode() {
    if (insertAllowed_) insertMode_ = !insertMode_;
}

std::pair<std::size_t, std::size_t> MaskedText::selection(std::size_t a, std::size_t b) const {
    a = std::min(a, slots_.size());
    b = std::min(b, slots_.size());
    return {std::min(a, b), std::max(a, b)};
}

MaskEdit MaskedText::commit(std::string text, std::size_t caret) {
    MaskEdit edit;
    edit.caret = caret;
    edit.changed = text != display_;
    if (edit.changed) {
        undo_ = std::move(display_);
        display_ = std::move(text);
    }
    return edit;
}

MaskEdit MaskedText::type(char c, std::size_t caret, std::size_t selStart, std::size_t selEnd) {
    const auto [from, to] = selection(selStart, selEnd);
    const bool selected = from != to;
    const std::size_t target = placeholderAtOrAfter(selected ? from : caret);
    const std::optional<char> stored =
        target == npos ? std::nullopt : Accepted(slots_[target].letter, c);
    // Refused when read-only, when no placeholder follows, when c does not fit that placeholder's
    // class, or when the selection holds no placeholder.
    if (readOnly_ || !stored || (selected && target >= to)) return {false, caret, false};
    std::string text = display_;
    if (selected) {
        // The character takes the selection's place and what followed it
        // follows it: written over the freed placeholder it would erase the
        // first character after the selection.
        deleteShift(text, from, to);
        // deleteShift blanked at least the last placeholder, since target lies inside the
        // selection, so the character insertShift pushes off the end is a blank.
        insertShift(text, target, *stored);
    } else if (insertMode_) {
        // A filled last placeholder refuses the key, so typing in insert mode never pushes a
        // character off the end.
        if (text[previousPlaceholder(slots_.size())] != kBlank) return {false, caret, false};
        insertShift(text, target, *stored);
    } else {
        text[target] = *stored;
    }
    return commit(std::move(text), caretAfter(target));
}

MaskEdit MaskedText::backspace(std::size_t caret, std::size_t selStart, std::size_t selEnd) {
    const auto [from, to] = selection(selStart, selEnd);
    if (from != to) return deleteForward(caret, from, to);
    if (readOnly_) return {false, caret, false};
    const std::size_t target = previousPlaceholder(caret);
    if (target == npos) return {true, caret, false};
    std::string text = display_;
    deleteShift(text, target, target + 1);
    return commit(std::move(text), target);
}

MaskEdit MaskedText::deleteForward(std::size_t caret, std::size_t selStart, std::size_t selEnd) {
    if (readOnly_) return {false, caret, false};
    auto [from, to] = selection(selStart, selEnd);
    if (from == to) {
        from = placeholderAtOrAfter(caret);
        if (from == npos) return {true, caret, false};
        to = from + 1;
    }
    std::string text = display_;
    deleteShift(text, from, to);
    const std::size_t first = placeholderAtOrAfter(from);
    // The caret goes to the first removed placeholder, or to the start of the range when it held
    // only literals.
    return commit(std::move(text), first != npos && first < to ? first : from);
}

MaskEdit MaskedText::paste(std::string_view chars, std::size_t caret, std::size_t selStart,
                           std::size_t selEnd) {
    if (readOnly_) return {false, caret, false};
    const auto [from, to] = selection(selStart, selEnd);
    std::string text = display_;
    std::size_t at = std::min(caret, slots_.size());
    if (from != to) {
        deleteShift(text, from, to);
        at = from;
    }
    // Not setValue: from position 0 that would empty the whole box first.
    const std::size_t after = fill(text, chars, at, true, true);
    return commit(std::move(text), after == npos ? at : after);
}

std::string MaskedText::copy(std::size_t selStart, std::size_t selEnd) const {
    const auto [from, to] = selection(selStart, selEnd);
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        if (slots_[i].placeholder) out += display_[i];
    return out;
}

bool MaskedText::undo() {
    if (!canUndo()) return false;
    // Swapping keeps the replaced text as the undo text, so a second undo restores what the first
    // one removed.
    std::swap(display_, undo_);
    return true;
}

std::size_t MaskedText::moveCaret(CaretMove move, std::size_t caret) const {
    caret = std::min(caret, slots_.size());
    switch (move) {
    case CaretMove::Left: {
        const std::size_t p = previousPlaceholder(caret);
        return p == npos ? caret : p;
    }
    case CaretMove::Right:
        return caretAfter(caret);
    case CaretMove::Home: {
        const std::size_t p = firstPlaceholder();
        return p == npos ? 0 : p;
    }
    case CaretMove::End:
        return endCaret();
    }
    return caret;
}

std::size_t MaskedText::caretForClick(std::size_t pos) const {
    const std::size_t clicked = placeholderAtOrAfter(pos);
    if (clicked == npos) return endCaret();
    if (isFilled(clicked)) return pos;
    // endCaret is just after the last filled placeholder, so every placeholder at or after it is
    // empty. Example with "(999) 999-9999" holding "555": endCaret is 4, and a click at 9 puts the
    // caret on 6.
    const std::size_t firstEmpty = placeholderAtOrAfter(endCaret());
    return firstEmpty == npos ? clicked : firstEmpty;
}

} // namespace lawcrate
