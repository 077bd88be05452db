// The description markup from hostile text: codes cut off at the end,
// braces never closed, numbers of any size. The runs must hold no more text
// than was given, no line end or tab, and styles within their bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/formatted_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view markup(reinterpret_cast<const char*>(data), size);
    std::size_t text = 0;
    for (const lawcrate::MarkupItem& item : lawcrate::ParseMarkup(markup)) {
        text += item.text.size();
        if (item.text.find_first_of("\r\n\t") != std::string::npos) std::abort();
        const lawcrate::MarkupStyle& s = item.style;
        if (s.points < 1 || s.points > lawcrate::kMarkupLargestPoints) std::abort();
        if (s.face.size() > lawcrate::kMarkupFaceLength) std::abort();
        if (s.firstLineIndent < 0 || s.firstLineIndent > lawcrate::kMarkupLargestIndent ||
            s.followingIndent < 0 || s.followingIndent > lawcrate::kMarkupLargestIndent)
            std::abort();
        if (s.colour && *s.colour > 0xFFFFFF) std::abort();
    }
    if (text > size) std::abort();
    return 0;
}
