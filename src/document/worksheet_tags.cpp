#include "document/worksheet_tags.h"

namespace lawcrate {

namespace {

// "[", "!", the modifier, the four-character token and the separator.
constexpr std::size_t kReferenceHead = 8;
constexpr std::string_view kLinkEnd = "[/L]";
constexpr std::string_view kLinkStart = "[L]";

} // namespace

std::string WorksheetTagStripper::strip(std::string_view line) {
    std::string text = pending_ + std::string(line);
    const std::size_t carried = pending_.size();
    pending_.clear();
    std::size_t pos = 0;
    for (;;) {
        const std::size_t b = text.find('[', pos);
        if (b == std::string::npos) break;
        const std::string_view rest = std::string_view(text).substr(b);
        // A tag that began on the line before is not carried again.
        const bool mayCarry = b >= carried;
        const auto carry = [&] {
            pending_ = std::string(rest);
            text.resize(b);
        };
        const char kind = rest.size() > 1 ? rest[1] : '\0';
        if (kind == '!') {
            const bool hasColon = rest.find(':') != std::string_view::npos;
            if (!hasColon && rest.size() < kReferenceHead && mayCarry) {
                carry();
                break;
            }
            // A "]" inside the head: a reference too short to be one.
            if (!hasColon || rest.size() < kReferenceHead ||
                rest.substr(0, kReferenceHead).find(']') != std::string_view::npos) {
                pos = b + 1;
                continue;
            }
            std::string head(rest.substr(0, kReferenceHead));
            text.erase(b, kReferenceHead);
            // The default text stays; its "]" may be on the next line.
            if (const std::size_t close = text.find(']', b); close != std::string::npos)
                text.erase(close, 1);
            else if (mayCarry)
                pending_ = std::move(head);
            pos = b;
        } else if (kind == '/') {
            if (rest.starts_with(kLinkEnd)) {
                text.erase(b, kLinkEnd.size());
                pos = b;
            } else if (rest.size() < kLinkEnd.size() && kLinkEnd.starts_with(rest) && mayCarry) {
                carry();
                break;
            } else {
                pos = b + 1;
            }
        } else if (kind == 'L') {
            if (rest.starts_with(kLinkStart)) {
                text.erase(b, kLinkStart.size());
                pos = b;
            } else if (rest.size() == 2 && mayCarry) {
                carry();
                break;
            } else {
                pos = b + 1;
            }
        } else {
            pos = b + 1;
        }
    }
    return text;
}

} // namespace lawcrate
