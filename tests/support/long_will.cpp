/*
 * Builds a long document source from the bundled will. The head and the original body appear once,
 * followed by copies minus one plain bodies, in which each braced field reads XXXX and each if,
 * repeat or else line reads as a plain condition.
 */
#include "support/long_will.h"

#include "support/bundled_templates.h"

namespace lawcrate::testing {

std::string longWillSource(int copies) {
    const std::string source = bundledTemplateSource("SINGEL");
    const std::size_t body = source.find("\nbody\n");
    std::string head = source.substr(0, body + 6);
    std::string text = source.substr(body + 6);
    // Only the first copy may show each field; the rest show plain text.
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            plain += "XXXX";
            i = close;
        } else if (text.compare(i, 5, "  if ") == 0 || text.compare(i, 9, "  repeat ") == 0 ||
                   text.compare(i, 6, "  else") == 0) {
            const std::size_t eol = text.find('\n', i);
            plain += "  normal: condition\n";
            // Setting i to the newline lets the loop's increment step past it, since the
            // replacement line carries its own newline.
            i = eol;
        } else {
            plain += text[i];
        }
    }
    std::string out = head + text;
    for (int c = 1; c < copies; ++c)
        out += plain;
    return out;
}

} // namespace lawcrate::testing
