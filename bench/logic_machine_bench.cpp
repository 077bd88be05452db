// The logic after one answer changes, on a rule base of 2,000 rules and 300
// screens: reopen what depends on the answer, run to the fixpoint, find the
// next screen. Rules form chains, so a changed answer reruns twenty of them.

#include <benchmark/benchmark.h>

#include "answers/document_answers.h"
#include "logic/logic_machine.h"
#include "support/logic_image_builder.h"
#include "support/template_builder.h"
#include "template/template_file.h"

namespace {

using namespace lawcrate;
using lawcrate::testing::LogicImageBuilder;
using lawcrate::testing::Program;

constexpr int kRules = 2000;
constexpr int kScreens = 300;
constexpr int kChains = 100; // rules form chains of twenty computed numbers

struct Network {
    std::unique_ptr<Template> tmpl;
    std::unique_ptr<CompoundFile> storage = CompoundFile::createInMemory();
    AnswerStore store;
    std::unique_ptr<DocumentAnswers> answers;
    std::unique_ptr<LogicMachine> machine;

    Network() {
        // One number field per rule output and one per chain start.
        lawcrate::testing::TemplateBuilder b;
        const int fields = kRules + kChains + 1;
        for (int i = 0; i < fields; ++i) {
            CcsiEntryField* f = b.addEntryField(nullptr, "XXXX", FieldKind::Number);
            f->fieldToken.value = 0x10000u + static_cast<std::uint32_t>(i);
            f->nodeIndex = static_cast<std::uint16_t>(i);
        }
        auto file = CompoundFile::createInMemory();
        StoreTemplate(b.info(), file->root());
        tmpl = LoadTemplate(file->root());

        LogicImageBuilder image;
        for (int i = 0; i < fields; ++i)
            image.addNode();
        // Field 1..kChains start the chains; rule r computes field kChains+1+r
        // from the field before it in its chain.
        const int perChain = kRules / kChains;
        for (int r = 0; r < kRules; ++r) {
            int chain = r / perChain, link = r % perChain;
            auto input = static_cast<std::uint16_t>(link == 0 ? 1 + chain : kChains + r);
            auto output = static_cast<std::uint16_t>(kChains + 1 + r);
            image.addRule({input}, {output},
                          Program().op(Opcode::ONE).pushF(output).op(Opcode::SET).end());
        }
        // Each screen asks about a chain once its start is known; it applies
        // while the chain's end is not answered (it is only computed).
        for (int s = 0; s < kScreens; ++s) {
            auto start = static_cast<std::uint16_t>(1 + s % kChains);
            auto chainEnd = static_cast<std::uint16_t>(kChains + perChain * (s % kChains + 1));
            image.addScreen({start}, {chainEnd},
                            Program().pushS("Screen").pushW(0).op(Opcode::PAGE).end());
        }
        image.build(tmpl->info().ruleBase);

        store.OpenStore(storage->root());
        answers = std::make_unique<DocumentAnswers>(store);
        machine = std::make_unique<LogicMachine>(*tmpl, *answers);
        RuleBase& rb = tmpl->info().ruleBase;
        for (std::uint16_t c = 1; c <= kChains; ++c) {
            answers->StoreAnswer(AnswerValue::number(c), tmpl->FindFieldByNumber(c)->token(), 0);
            MarkAnswered(rb, c);
        }
        RunToFixpoint(*machine);
    }
};

void BM_OneAnswerChanges(benchmark::State& state) {
    Network net;
    RuleBase& rb = net.tmpl->info().ruleBase;
    double value = 0;
    for (auto _ : state) {
        // The user changes the start of chain 7: its twenty rules run again.
        const CcsiField* changed = net.tmpl->FindFieldByNumber(7);
        net.answers->StoreAnswer(AnswerValue::number(++value), changed->token(), 0);
        InvalidateNode(rb, 7);
        MarkAnswered(rb, 7);
        rb.currentScreen = rb.ruleCount();
        rb.wrapped = false;
        auto screen = FindScreen(ScreenSearch::Next, *net.machine);
        benchmark::DoNotOptimize(screen);
    }
}
BENCHMARK(BM_OneAnswerChanges)->Unit(benchmark::kMicrosecond);

} // namespace
