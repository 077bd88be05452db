// Compiling a bundled template from its source to the bytes of the file.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "authoring/template_compiler.h"
#include "dictionary/dictionary_source.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void compileTemplate(benchmark::State& state, const char* name) {
    const std::string dir = LAWCRATE_SOURCE_DIR;
    const std::string source = readFile(dir + "/templates/" + name + ".lct");
    const lawcrate::DictionarySource dictionary =
        lawcrate::parseDictionarySource(readFile(dir + "/data/legal-dictionary/entries.txt"));
    lawcrate::authoring::CompileOptions options;
    options.dictionary = &dictionary;
    options.readFile = [&](const std::string& file) -> std::optional<std::string> {
        return readFile(dir + "/templates/" + file);
    };
    for (auto _ : state) {
        auto result = lawcrate::authoring::CompileTemplate(source, options);
        if (!result.ok()) state.SkipWithError(result.message.c_str());
        benchmark::DoNotOptimize(result.bytes.data());
    }
    state.SetLabel(std::to_string(source.size()) + " bytes of source");
}

} // namespace

BENCHMARK_CAPTURE(compileTemplate, PMNOTE, "PMNOTE")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compileTemplate, SINGEL, "SINGEL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compileTemplate, GENPOA, "GENPOA")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(compileTemplate, RLEASE, "RLEASE")->Unit(benchmark::kMillisecond);
