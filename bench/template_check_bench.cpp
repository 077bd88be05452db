// The static check of a template (lawcrate-cli check): of the largest bundled
// template, from its source (compiled first) and from its compiled file.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "cli/check_command.h"
#include "support/bundled_templates.h"

namespace {

// The bundled template with the longest source.
const std::string& largestTemplate() {
    // The lambda runs once, on the first call. Each comparison reads both sources' sizes, and
    // max_element keeps the first of equally long sources.
    static const std::string name = [] {
        const std::vector<std::string> names = lawcrate::testing::bundledTemplateNames();
        return *std::max_element(names.begin(), names.end(), [](const auto& a, const auto& b) {
            return lawcrate::testing::bundledTemplateSource(a).size() <
                   lawcrate::testing::bundledTemplateSource(b).size();
        });
    }();
    return name;
}

void checkTemplate(benchmark::State& state, bool compiled) {
    const std::string& name = largestTemplate();
    // The callback at the check returns this one help text for whatever name the check asks for.
    const std::string help = lawcrate::testing::bundledHelpFile(name);
    std::string input;
    if (compiled) {
        const auto& bytes = lawcrate::testing::bundledTemplateBytes(name);
        // The compiled bytes are copied into a string, so both cases go through the same
        // CheckTemplateBytes call.
        input.assign(bytes.begin(), bytes.end());
    } else {
        input = lawcrate::testing::bundledTemplateSource(name);
    }
    std::size_t findings = 0;
    for (auto _ : state) {
        const lawcrate::TemplateCheckReport report = lawcrate::CheckTemplateBytes(
            input, &lawcrate::testing::bundledDictionary(),
            [&](const std::string&) { return std::optional<std::string>(help); });
        // A template with any error is skipped. The label reports the finding count of the last
        // run.
        if (report.hasErrors()) state.SkipWithError("the template has errors");
        findings = report.findings.size();
        benchmark::DoNotOptimize(findings);
    }
    // For example, a source run is labelled with the name, ".lct, ", the input's byte count and
    // the number of findings.
    state.SetLabel(name + (compiled ? ".CSI, " : ".lct, ") + std::to_string(input.size()) +
                   " bytes, " + std::to_string(findings) + " findings");
}

} // namespace

BENCHMARK_CAPTURE(checkTemplate, Source, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(checkTemplate, Compiled, true)->Unit(benchmark::kMillisecond);
