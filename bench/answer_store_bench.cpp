// The answer store's whole round: 10,000 puts, 10,000 gets of mixed types,
// a flush, and reading everything back after reopening.

#include <benchmark/benchmark.h>

#include "answers/answer_store.h"

namespace {

using lawcrate::AnswerStore;
using lawcrate::AnswerValue;

constexpr int kTokens = 100;
constexpr int kInstances = 100;

AnswerValue valueFor(int i) {
    switch (i % 4) {
    case 0:
        return AnswerValue::text("The answer number " + std::to_string(i));
    case 1:
        return AnswerValue::number(i * 1.25);
    case 2:
        return AnswerValue::date(2451545 + i);
    default:
        return AnswerValue::word(static_cast<std::uint16_t>(i & 1));
    }
}

std::uint32_t tokenFor(int t) {
    return 0x41414141u + static_cast<std::uint32_t>(t);
}

void readAll(AnswerStore& store) {
    AnswerValue v;
    for (int t = 0; t < kTokens; ++t)
        for (int i = 0; i < kInstances; ++i) {
            store.Get(tokenFor(t), static_cast<std::uint16_t>(i), v);
            benchmark::DoNotOptimize(v);
        }
}

void round(benchmark::State& state, bool throughBytes) {
    for (auto _ : state) {
        auto file = lawcrate::CompoundFile::createInMemory();
        {
            AnswerStore store;
            store.OpenStore(file->root());
            // Instances of a token arrive one after another, as an interview gives them.
            for (int i = 0; i < kInstances; ++i)
                for (int t = 0; t < kTokens; ++t)
                    store.Put(valueFor(t * kInstances + i), tokenFor(t),
                              static_cast<std::uint16_t>(i));
            readAll(store);
            store.Flush();
        }
        if (throughBytes) file = lawcrate::CompoundFile::fromBytes(file->toBytes());
        AnswerStore reopened;
        reopened.OpenStore(file->root());
        readAll(reopened);
    }
}

void BM_AnswerStoreRound(benchmark::State& state) {
    round(state, false);
}
BENCHMARK(BM_AnswerStoreRound)->Unit(benchmark::kMillisecond);

// The same with the container written out and parsed again in between.
void BM_AnswerStoreRoundThroughContainer(benchmark::State& state) {
    round(state, true);
}
BENCHMARK(BM_AnswerStoreRoundThroughContainer)->Unit(benchmark::kMillisecond);

} // namespace
