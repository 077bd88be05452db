// Loading a large template: 5,000 fields and 2,000 paragraphs.

#include <benchmark/benchmark.h>

#include "platform/compound_file.h"
#include "support/template_builder.h"
#include "template/template_file.h"

namespace {

lawcrate::Bytes syntheticTemplateFile() {
    auto info = lawcrate::testing::buildSyntheticTemplate(5000, 2000);
    auto file = lawcrate::CompoundFile::createInMemory();
    lawcrate::StoreTemplate(*info, file->root());
    return file->toBytes();
}

// From the container's bytes to a loaded template with its field maps.
void BM_LoadTemplate(benchmark::State& state) {
    const lawcrate::Bytes bytes = syntheticTemplateFile();
    for (auto _ : state) {
        auto file = lawcrate::CompoundFile::fromBytes(bytes);
        auto t = lawcrate::LoadTemplate(file->root());
        benchmark::DoNotOptimize(t->fieldCount());
    }
    state.counters["fileBytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMillisecond);

// The streams alone, without the container.
void BM_LoadTemplateStreams(benchmark::State& state) {
    const lawcrate::Bytes bytes = syntheticTemplateFile();
    auto file = lawcrate::CompoundFile::fromBytes(bytes);
    for (auto _ : state) {
        auto t = lawcrate::LoadTemplate(file->root());
        benchmark::DoNotOptimize(t->fieldCount());
    }
}
BENCHMARK(BM_LoadTemplateStreams)->Unit(benchmark::kMillisecond);

} // namespace
