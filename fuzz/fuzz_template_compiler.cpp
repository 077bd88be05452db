// Feeds arbitrary sources to the template compiler. A bad source must come
// back as a CompileError with a position; any other exception, a crash or a
// written template that does not load is a finding.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string_view>

#include "authoring/template_compiler.h"
#include "dictionary/dictionary_source.h"
#include "platform/compound_file.h"
#include "template/template_file.h"

namespace {
lawcrate::DictionarySource loadDictionary() {
    std::ifstream in(LAWCRATE_SOURCE_DIR "/data/legal-dictionary/entries.txt");
    std::ostringstream s;
    s << in.rdbuf();
    return lawcrate::parseDictionarySource(s.str());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const lawcrate::DictionarySource dictionary = loadDictionary();
    lawcrate::authoring::CompileOptions options;
    options.dictionary = &dictionary;
    options.readFile = [](const std::string&) -> std::optional<std::string> {
        return std::string("@ 100 Signing Instructions\nSign.\n@ 110 Help\nText.\n");
    };
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    try {
        auto t = lawcrate::authoring::BuildTemplate(source, options);
        auto file = lawcrate::CompoundFile::createInMemory();
        lawcrate::StoreTemplate(t->info(), file->root());
        auto back = lawcrate::CompoundFile::fromBytes(file->toBytes());
        lawcrate::LoadTemplate(back->root());
    } catch (const lawcrate::authoring::CompileError& e) {
        if (e.pos().line < 1 || e.pos().column < 1) __builtin_trap();
    }
    return 0;
}
