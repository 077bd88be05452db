/*
 * Finds the program of screen i among the entries that follow the rules. It steps over the series
 * prologues it recognizes and reads the page's PUSHS template name and the PUSHF field numbers
 * that follow it. It then looks that name up among the question templates and copies the
 * template's question text and layout.
 */
#include "interview/screen_reading.h"

#include "template/logic_opcodes.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {
constexpr std::uint8_t op(Opcode o) {
    return static_cast<std::uint8_t>(o);
}
} // namespace

bool ReadScreenStatically(const Template& t, std::uint16_t& i, StaticScreen& out) {
    const RuleBase& rb = t.info().ruleBase;
    const std::vector<std::uint8_t>& image = rb.image();
    out = StaticScreen{};
    if (i >= rb.screenCount()) return false;
    std::size_t s = rb.entry(rb.ruleCount() + i).program;
    // Reads past the image end give -1, which matches no opcode, so every pattern test below
    // simply fails there.
    auto at = [&](std::size_t k) -> int { return k < image.size() ? image[k] : -1; };
    if (at(s) != op(Opcode::PUSHS)) {
        if (at(s) == op(Opcode::RETURN)) {
            if (++i >= rb.screenCount()) return false;
            // The next screen's program is taken to begin right after this one-byte RETURN.
            s += 1;
        } else if (at(s + 3) == op(Opcode::RETVAL)) {
            if (++i >= rb.screenCount()) return false;
            if (at(s + 5) == op(Opcode::RETURN)) {
                if (++i >= rb.screenCount()) return false;
                s += 6;
            } else {
                s += 4;
            }
        }
        if (at(s) == op(Opcode::END)) ++s;
        if (at(s) != op(Opcode::PUSHS)) {
            // The conditional form: scan to SKIPIF, step five bytes past it, then scan on to the
            // page's PUSHS.
            while (s < image.size() && image[s] != op(Opcode::SKIPIF))
                ++s;
            s += 5;
            while (s < image.size() && image[s] != op(Opcode::PUSHS))
                ++s;
        }
        if (s >= image.size()) return false;
    }
    std::size_t k = s + 1;
    // The template name is zero-terminated; a name that runs to the image end gives no screen.
    while (k < image.size() && image[k] != 0)
        out.templateName += static_cast<char>(image[k++]);
    if (k >= image.size()) return false;
    for (++k; at(k) == op(Opcode::PUSHF) && k + 2 < image.size(); k += 3)
        out.fields.push_back(static_cast<std::uint16_t>(image[k + 1] | (image[k + 2] << 8)));
    const CIVQTemplate* tmpl = t.info().questionTemplates.FindQuestionTemplate(out.templateName);
    if (!tmpl) return false;
    out.questionText = tmpl->questionText;
    const std::size_t marker = out.questionText.find("[DIALOG]");
    // A marker at position 0 leaves the whole text in place.
    if (marker != std::string::npos && marker > 0) out.questionText.resize(marker);
    out.screenLayout = tmpl->screenLayout;
    return true;
}

} // namespace lawcrate
