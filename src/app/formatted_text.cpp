#include "app/formatted_text.h"

#include <algorithm>
#include <cctype>

namespace lawcrate {

namespace {

class MarkupReader {
  public:
    explicit MarkupReader(std::string_view m) : m_(m) {}

    std::vector<MarkupItem> read() {
        while (i_ < m_.size()) {
            const char c = m_[i_];
            if (c == '@' || c == '[') {
                ++i_;
                code();
            } else if (c == '\r' || c == '\n') {
                // "\r\n" is one line end; "\n\r" is two.
                ++i_;
                if (c == '\r' && i_ < m_.size() && m_[i_] == '\n') ++i_;
                push(MarkupItem::LineBreak, {});
            } else if (c == '\t') {
                ++i_;
            } else {
                text_ += c;
                ++i_;
            }
        }
        flush();
        return std::move(items_);
    }

  private:
    // The code after its "@" or "[". A character that is no code counts as
    // it would without the introducer, so "@@C" is "@C".
    void code() {
        if (i_ >= m_.size()) return;
        const char letter = m_[i_++];
        const bool on = std::isupper(static_cast<unsigned char>(letter));
        MarkupStyle next = style_;
        switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'F':
            if (auto face = braces()) next.face = face->substr(0, kMarkupFaceLength);
            break;
        case 'S':
            if (auto n = number(); n && *n > 0) next.points = std::min(*n, kMarkupLargestPoints);
            break;
        case 'B':
            if (colourCode()) {
                if (auto rgb = colour()) next.background = *rgb;
            } else {
                next.bold = on;
            }
            break;
        case 'I':
            if (peek() == '{') {
                if (auto n = number())
                    next.firstLineIndent = std::clamp(*n, 0, kMarkupLargestIndent);
            } else {
                next.italic = on;
            }
            break;
        case 'H':
            if (auto n = number()) next.followingIndent = std::clamp(*n, 0, kMarkupLargestIndent);
            break;
        case 'U':
            next.underline = on;
            break;
        case 'C':
            next.centred = on;
            break;
        case 'T':
            if (!colourCode()) {
                text_ += letter; // not a colour: the letter is text
                return;
            }
            if (auto rgb = colour()) next.colour = *rgb;
            break;
        case 'Z':
            next.section = on ? SectionMode::Heading : SectionMode::None;
            break;
        case 'M':
            next.section = on ? SectionMode::Body : SectionMode::None;
            break;
        case 'W':
            if (on) push(MarkupItem::Button, {});
            break;
        case 'L':
            skip(1); // the "]" of "[L]"
            beforeLink_ = style_.colour;
            next.colour = kMarkupLinkColour;
            next.underline = true;
            next.link = true;
            break;
        case '/':
            skip(2); // the "L]" of "[/L]"
            next.colour = beforeLink_;
            next.underline = false;
            next.link = false;
            break;
        default:
            // Not a code: the character counts as it would without the
            // introducer (text, a line end, or the start of a code).
            --i_;
            return;
        }
        if (!(next == style_)) {
            flush();
            style_ = next;
        }
    }

    char peek() const { return i_ < m_.size() ? m_[i_] : '\0'; }
    void skip(std::size_t n) { i_ = std::min(m_.size(), i_ + n); }

    // "C" after "T" or "B" makes a colour code when its braces follow.
    bool colourCode() {
        if (i_ + 1 < m_.size() && (m_[i_] == 'C' || m_[i_] == 'c') && m_[i_ + 1] == '{') {
            ++i_;
            return true;
        }
        return false;
    }

    // The text in braces, to "}" or to the end; none without braces.
    std::optional<std::string> braces() {
        if (peek() != '{') return std::nullopt;
        const std::size_t start = ++i_;
        const std::size_t end = std::min(m_.find('}', start), m_.size());
        i_ = std::min(m_.size(), end + 1);
        return std::string(m_.substr(start, end - start));
    }

    // A whole number in braces, kept within int; none when there is none.
    std::optional<int> number() {
        const auto text = braces();
        if (!text) return std::nullopt;
        std::size_t k = 0;
        while (k < text->size() && (*text)[k] == ' ')
            ++k;
        const bool negative = k < text->size() && (*text)[k] == '-';
        if (negative || (k < text->size() && (*text)[k] == '+')) ++k;
        long value = 0;
        bool digits = false;
        for (; k < text->size() && std::isdigit(static_cast<unsigned char>((*text)[k])); ++k) {
            digits = true;
            value = std::min(value * 10 + ((*text)[k] - '0'), 1000000L);
        }
        if (!digits) return std::nullopt;
        return static_cast<int>(negative ? -value : value);
    }

    // "{r g b}": three numbers from 0 to 255; none when they are not there.
    std::optional<std::uint32_t> colour() {
        const auto text = braces();
        if (!text) return std::nullopt;
        int parts[3];
        std::size_t k = 0;
        for (int& part : parts) {
            while (k < text->size() && (*text)[k] == ' ')
                ++k;
            if (k >= text->size() || !std::isdigit(static_cast<unsigned char>((*text)[k])))
                return std::nullopt;
            long v = 0;
            while (k < text->size() && std::isdigit(static_cast<unsigned char>((*text)[k])))
                v = std::min(v * 10 + ((*text)[k++] - '0'), 1000L);
            part = static_cast<int>(std::min(v, 255L));
        }
        return static_cast<std::uint32_t>(parts[0] | (parts[1] << 8) | (parts[2] << 16));
    }

    void flush() {
        if (text_.empty()) return;
        items_.push_back({MarkupItem::Text, std::move(text_), style_});
        text_.clear();
    }

    void push(MarkupItem::Kind kind, std::string text) {
        flush();
        items_.push_back({kind, std::move(text), style_});
    }

    std::string_view m_;
    std::size_t i_ = 0;
    MarkupStyle style_;
    std::optional<std::uint32_t> beforeLink_;
    std::string text_;
    std::vector<MarkupItem> items_;
};

} // namespace

std::vector<MarkupItem> ParseMarkup(std::string_view markup) {
    return MarkupReader(markup).read();
}

} // namespace lawcrate
