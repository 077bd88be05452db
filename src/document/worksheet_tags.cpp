#include "document/worksheet_tags.h"

#include <algorithm>
#include <vector>

namespace lawcrate {

namespace {

// "[", "!", the modifier, the four-character token and the separator.
constexpr std::size_t kReferenceHead = 8;
constexpr std::string_view kLinkEnd = "[/L]";
constexpr std::string_view kLinkStart = "[L]";

} // namespace

// One pass over the line, whatever its tags: a damaged template's line may be
// long and full of brackets.
std::string WorksheetTagStripper::strip(std::string_view line) {
    std::string text = pending_;
    text += line;
    const std::size_t carried = pending_.size();
    pending_.clear();
    const std::size_t lastColon = text.rfind(':');
    // The "]" that closed a reference, and where the next reference looks
    // for its own: each "]" closes one reference at most.
    std::vector<bool> closed(text.size(), false);
    std::size_t closeSearch = 0;
    const auto isOpenClose = [&](std::size_t i) {
        return i < text.size() && text[i] == ']' && !closed[i];
    };
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    const auto copyTo = [&](std::size_t end) {
        for (; pos < end; ++pos)
            if (!closed[pos]) out += text[pos];
    };
    for (;;) {
        const std::size_t b = text.find('[', pos);
        if (b == std::string::npos) break;
        copyTo(b);
        const std::string_view rest = std::string_view(text).substr(b);
        // A tag that began on the line before is not carried again.
        const bool mayCarry = b >= carried;
        const char kind = rest.size() > 1 ? rest[1] : '\0';
        if (kind == '!') {
            const bool hasColon = lastColon != std::string::npos && lastColon > b;
            if (!hasColon && rest.size() < kReferenceHead && mayCarry) {
                pending_ = std::string(rest);
                return out;
            }
            // Without a colon, or with a "]" inside the head, it is too
            // short to be a reference.
            if (hasColon && rest.size() >= kReferenceHead &&
                rest.substr(0, kReferenceHead).find(']') == std::string_view::npos) {
                pos = b + kReferenceHead;
                // The default text stays; its "]" may be on the next line.
                const std::size_t close = text.find(']', std::max(closeSearch, pos));
                if (close != std::string::npos) {
                    closed[close] = true;
                    closeSearch = close + 1;
                } else {
                    closeSearch = text.size();
                    if (mayCarry) pending_ = std::string(rest.substr(0, kReferenceHead));
                }
                continue;
            }
        } else if (kind == '/') {
            if (rest.starts_with(kLinkEnd) && isOpenClose(b + 3)) {
                pos = b + kLinkEnd.size();
                continue;
            }
            if (rest.size() < kLinkEnd.size() && kLinkEnd.starts_with(rest) && mayCarry) {
                pending_ = std::string(rest);
                return out;
            }
        } else if (kind == 'L') {
            if (rest.starts_with(kLinkStart) && isOpenClose(b + 2)) {
                pos = b + kLinkStart.size();
                continue;
            }
            if (rest.size() == 2 && mayCarry) {
                pending_ = std::string(rest);
                return out;
            }
        }
        out += '[';
        pos = b + 1;
    }
    copyTo(text.size());
    return out;
}

} // namespace lawcrate
