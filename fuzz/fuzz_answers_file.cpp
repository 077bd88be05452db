// Feeds arbitrary answers files for the promissory note to their reader.
// Whatever the file holds must come back as typed answers or as messages;
// an exception or a crash is a finding.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/answers_file.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "template/template_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto file = [] {
        const auto& bytes = lawcrate::testing::bundledTemplateBytes("PMNOTE");
        return lawcrate::CompoundFile::fromBytes(
            std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }();
    static const auto t = lawcrate::LoadTemplate(file->root());
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream err;
    for (bool strict : {false, true}) {
        in.clear();
        in.seekg(0);
        lawcrate::TypedAnswers typed;
        lawcrate::ReadAnswers(in, "fuzz.json", *t, {strict}, typed, err);
    }
    return 0;
}
