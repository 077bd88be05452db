// Feeds damaged streams to the template loader. The first byte picks the
// stream to replace in an intact template; the rest is that stream's bytes.

#include <cstddef>
#include <cstdint>

#include "cli/template_description.h"
#include "platform/compound_file.h"
#include "support/template_builder.h"
#include "template/template_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const lawcrate::Bytes intact = [] {
        auto info = lawcrate::testing::buildEveryClassTemplate();
        auto file = lawcrate::CompoundFile::createInMemory();
        lawcrate::StoreTemplate(*info, file->root());
        return file->toBytes();
    }();
    auto file = lawcrate::CompoundFile::fromBytes(intact);
    const auto& names = lawcrate::templateStreamNames();
    const std::string& name = names[data[0] % names.size()];
    file->root().openStream(name)->replace(lawcrate::Bytes(data + 1, data + size));
    try {
        auto t = lawcrate::LoadTemplate(file->root());
        // What loads must also be described and stored.
        lawcrate::describeTemplateAsText(lawcrate::describeTemplate(*t));
        auto out = lawcrate::CompoundFile::createInMemory();
        lawcrate::StoreTemplate(t->info(), out->root());
    } catch (const lawcrate::TemplateLoadError&) {
    }
    return 0;
}
