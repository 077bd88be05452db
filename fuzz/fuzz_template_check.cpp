// Feeds the template check damaged sources and damaged compiled templates.
// Whatever the input, the check must come back with a report: a crash, a
// hang or an escaping exception is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/check_command.h"
#include "support/bundled_templates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const lawcrate::DictionarySource& dictionary = lawcrate::testing::bundledDictionary();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const lawcrate::TemplateCheckReport report = lawcrate::CheckTemplateBytes(
        input, &dictionary, [](const std::string&) -> std::optional<std::string> {
            return std::string("@ 100 Signing Instructions\nSign.\n@ 110 Help\nText.\n");
        });
    // A report that refuses the input says why.
    for (const lawcrate::CheckFinding& f : report.findings)
        if (f.message.empty()) __builtin_trap();
    return 0;
}
