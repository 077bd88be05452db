// Compiling a bundled template from its source to the bytes of the file.

#include <benchmark/benchmark.h>

#include "authoring/template_compiler.h"
#include "support/bundled_templates.h"

namespace {

void compileTemplate(benchmark::State& state, const char* name) {
    // The source folder comes from a build-time macro. The compiler's file requests are resolved
    // against its templates folder.
    const std::string dir = LAWCRATE_SOURCE_DIR;
    const std::string source = lawcrate::testing::bundledTemplateSource(name);
    lawcrate::authoring::CompileOptions options;
    options.dictionary = &lawcrate::testing::bundledDictionary();
    // The lambda captures dir by reference; dir outlives it because options is used only inside
    // this function.
    options.readFile = [&](const std::string& file) -> std::optional<std::string> {
        return lawcrate::testing::readFile(dir + "/templates/" + file);
    };
    for (auto _ : state) {
        auto result = lawcrate::authoring::CompileTemplate(source, options);
        // A failed compile skips the benchmark with the compiler's own message.
        if (!result.ok()) state.SkipWithError(result.message.c_str());
        benchmark::DoNotOptimize(result.bytes.data());
    }
    // The label gives the source size, so compile times can be compared across templates.
    state.SetLabel(std::to_string(source.size()) + " bytes of source");
}

} // namespace

BENCHMARK_CAPTURE(compileTemplate, PMNOTE, "PMNOTE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compileTemplate, SINGEL, "SINGEL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compileTemplate, GENPOA, "GENPOA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compileTemplate, RLEASE, "RLEASE")->Unit(benchmark::kMillisecond);
