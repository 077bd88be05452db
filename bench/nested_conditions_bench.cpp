// Compiling a body line of nested inline conditions: the compiler's time and
// memory should grow in step with the nesting, up to its limit.

#include <benchmark/benchmark.h>

#include <string>

#include "authoring/template_compiler.h"

namespace {

// A template whose one body line nests depth conditions inside one another,
// each with text of its own and an {else}.
std::string nestedSource(int depth) {
    std::string body;
    for (int i = 0; i < depth; ++i)
        body += "{if PETS}a";
    for (int i = 0; i < depth; ++i)
        body += "{else}b{end}";
    return "title Nested\n"
           "font body \"Arial\" 10\n"
           "paragraph normal body\n"
           "fields\n"
           "  checkbox PETS \"Pets allowed\"\n"
           "pages\n"
           "  page TENA\n"
           "    ask PETS\n"
           "body\n"
           "  normal: " +
           body + "\n";
}

void compileNestedConditions(benchmark::State& state) {
    const std::string source = nestedSource(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto result = lawcrate::authoring::CompileTemplate(source, {});
        if (!result.ok()) state.SkipWithError(result.message.c_str());
        benchmark::DoNotOptimize(result.bytes.data());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(compileNestedConditions)
    ->RangeMultiplier(2)
    ->Range(8, 64)
    ->Arg(99)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
