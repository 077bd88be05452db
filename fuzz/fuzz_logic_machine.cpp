// Runs every program of an arbitrary rule base image against an empty answer
// set, then the fixpoint and the screen search. The first six bytes are the
// node, rule and screen counts; the rest is the image.

#include <cstddef>
#include <cstdint>

#include "answers/document_answers.h"
#include "logic/logic_machine.h"
#include "support/template_builder.h"
#include "template/template_file.h"

namespace {

// Eleven fields of every kind the machine reads, with CHOA and CHOB pointing at each other through
// nextChoice as a ring of two; nodeIndex follows tree order from 0.
std::unique_ptr<lawcrate::Template> makeTemplate() {
    using namespace lawcrate;
    testing::TemplateBuilder b;
    b.addEntryField(nullptr, "ZERO", FieldKind::Text);
    b.addEntryField(nullptr, "TEXT", FieldKind::Text);
    b.addEntryField(nullptr, "NUMB", FieldKind::Number);
    b.addEntryField(nullptr, "DATE", FieldKind::Date);
    b.addControlField(nullptr, "CHEK", FieldKind::CheckBox);
    CcsiControlField* a = b.addControlField(nullptr, "CHOA", FieldKind::Choice);
    CcsiControlField* c = b.addControlField(nullptr, "CHOB", FieldKind::Choice);
    a->nextChoice = c;
    c->nextChoice = a;
    CcsiControlField* kids = b.addControlField(nullptr, "KIDS", FieldKind::RepeatGroup);
    b.addEntryField(kids, "KNAM", FieldKind::Text)->repeating = 1;
    b.addEntryField(kids, "KAMT", FieldKind::Number)->repeating = 1;
    b.addEntryField(kids, "KBIR", FieldKind::Date)->repeating = 1;
    std::uint16_t node = 0;
    for (CTleaf* n = b.info().fields.FirstChild(); n; n = NextInTree(&b.info().fields, n))
        static_cast<CcsiField*>(n)->nodeIndex = node++;
    auto file = CompoundFile::createInMemory();
    StoreTemplate(b.info(), file->root());
    return LoadTemplate(file->root());
}

} // namespace

// Six bytes are needed for the three 16-bit counts read by word.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lawcrate;
    if (size < 6) return 0;
    static std::unique_ptr<Template> tmpl = makeTemplate();
    auto word = [&](std::size_t at) { return std::uint16_t(data[at] | (data[at + 1] << 8)); };
    RuleBase& rb = tmpl->info().ruleBase;
    // Each count is little-endian: bytes 03 00 give 3. Image, node, rule and screen counts are
    // taken as given, with no check against each other.
    rb.set(std::vector<std::uint8_t>(data + 6, data + size), word(0), word(2), word(4));

    // A fresh in-memory store, so every program runs against an empty answer set.
    auto storage = CompoundFile::createInMemory();
    AnswerStore store;
    store.OpenStore(storage->root());
    DocumentAnswers answers(store);
    LogicMachine machine(*tmpl, answers);
    // Both budgets bound the work, so a program that loops still ends.
    machine.stepBudget = 20000;
    machine.evaluationStepBudget = 200000;
    // At most 64 entry programs run, even when the image claims thousands.
    for (std::uint32_t e = 0; e < rb.entryCount() && e < 64; ++e)
        machine.Run(rb.entry(e).program);
    RunToFixpoint(machine);
    rb.wrapped = false;
    // Each screen search kind runs after the fixpoint, then propagation from node 1 and a reset of
    // the screens.
    FindScreen(ScreenSearch::Start, machine);
    PushHistory(rb);
    FindScreen(ScreenSearch::Next, machine);
    FindScreen(ScreenSearch::Back, machine);
    Propagate(machine, 1);
    ResetScreens(machine);
    return 0;
}
