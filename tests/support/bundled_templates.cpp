#include "support/bundled_templates.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "authoring/template_compiler.h"

namespace lawcrate::testing {

namespace {
const std::filesystem::path kSourceDir = LAWCRATE_SOURCE_DIR;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& path, std::string_view contents) {
    std::ofstream out(path, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

const DictionarySource& bundledDictionary() {
    static const DictionarySource dictionary =
        parseDictionarySource(readFile(kSourceDir / "data/legal-dictionary/entries.txt"));
    return dictionary;
}

std::vector<std::string> bundledTemplateNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kSourceDir / "templates"))
        if (entry.path().extension() == ".lct") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string bundledTemplateSource(const std::string& name) {
    return readFile(kSourceDir / "templates" / (name + ".lct"));
}

std::string bundledHelpFile(const std::string& name) {
    return readFile(kSourceDir / "templates" / (name + ".lhf"));
}

std::vector<std::uint8_t> compileWithBundledDictionary(const std::string& source,
                                                       const std::string& name) {
    authoring::CompileOptions options;
    options.dictionary = &bundledDictionary();
    authoring::CompileResult r = authoring::CompileTemplate(source, options);
    if (!r.ok()) throw std::runtime_error(authoring::FormatCompileError(name, r));
    return std::move(r.bytes);
}

const std::vector<std::uint8_t>& bundledTemplateBytes(const std::string& name) {
    static std::map<std::string, std::vector<std::uint8_t>> compiled;
    auto it = compiled.find(name);
    if (it != compiled.end()) return it->second;
    const std::string source = bundledTemplateSource(name);
    return compiled[name] = compileWithBundledDictionary(source, name + ".lct");
}

} // namespace lawcrate::testing
