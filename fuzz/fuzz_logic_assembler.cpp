// Feeds arbitrary text to the rule base assembler. Whatever it accepts must
// disassemble to a text that assembles to the same image (and so disassembles
// to the same text again).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "logic/logic_assembler.h"
#include "support/template_builder.h"
#include "template/template_file.h"

namespace {

// A few fields of every shape the assembler looks at: plain and repeating
// numbers (the element-wise MUL), a date, texts, a token that must be quoted.
lawcrate::Template& fuzzTemplate() {
    static lawcrate::Template* t = [] {
        using lawcrate::FieldKind;
        lawcrate::testing::TemplateBuilder b;
        b.addEntryField(nullptr, "AMNT", FieldKind::Number);
        auto* group = b.addControlField(nullptr, "GRUP", FieldKind::RepeatGroup);
        b.addEntryField(group, "PRIC", FieldKind::Number)->repeating = 1;
        b.addEntryField(group, "RATE", FieldKind::Percentage)->repeating = 1;
        b.addEntryField(group, "TOTL", FieldKind::Number)->repeating = 1;
        b.addEntryField(group, "BORN", FieldKind::Date)->repeating = 1;
        b.addEntryField(nullptr, "A B\x01", FieldKind::Text);
        b.addEntryField(nullptr, "1234", FieldKind::Text);
        return new lawcrate::Template(b.release());
    }();
    return *t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lawcrate::Template& t = fuzzTemplate();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    lawcrate::AssembleResult first = lawcrate::AssembleRuleBase(text, t);
    if (!first.ok()) return 0;
    const auto& a = first.ruleBase;
    t.info().ruleBase.set(a.image, a.nodes, a.rules, a.screens);
    const std::string shown = lawcrate::DisassembleRuleBase(t);
    lawcrate::AssembleResult second = lawcrate::AssembleRuleBase(shown, t);
    if (!second.ok() || second.ruleBase.image != a.image || second.ruleBase.nodes != a.nodes ||
        second.ruleBase.rules != a.rules || second.ruleBase.screens != a.screens)
        std::abort();
    return 0;
}
