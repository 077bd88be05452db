/*
 * Finds the program's template, help and dictionary files under the source directory fixed at
 * compile time and compiles templates for tests. A name resolves first to templates/NAME.lct or
 * .lhf. When that file is absent and the name is a state prefix plus a two-character code, the
 * prefix's health source is expanded with that state's row of states.tsv. The parsed dictionary,
 * the state table and each compiled template live in function statics, so each is read or compiled
 * once per process.
 */
#include "support/bundled_templates.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "authoring/state_expansion.h"
#include "authoring/template_compiler.h"

namespace lawcrate::testing {

namespace fs = std::filesystem;

namespace {
const fs::path kSourceDir = LAWCRATE_SOURCE_DIR;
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
    // The check after the write also catches a file that never opened.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

const DictionarySource& bundledDictionary() {
    // Parsed on the first call only; later calls return the same object.
    static const DictionarySource dictionary =
        parseDictionarySource(readFile(kSourceDir / "data/legal-dictionary/entries.txt"));
    return dictionary;
}

std::vector<std::string> bundledTemplateNames() {
    std::vector<std::string> names;
    // Only the top level of templates is listed, and only .lct files, named by their stems.
    for (const auto& entry : std::filesystem::directory_iterator(kSourceDir / "templates"))
        if (entry.path().extension() == ".lct") names.push_back(entry.path().stem().string());
    // A state document differs from state to state only by its row of the
    // table; the first state stands for the others.
    for (const char* source : {"LIW", "HCP", "ADDI", "ORGA"})
        if (const auto states = stateDocumentNames(source); !states.empty())
            names.push_back(states.front());
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The state documents: the file name's prefix, the source they are made
// from, and the table's column that says which states get them.
struct StateDocumentSource {
    const char* prefix;
    const char* source;
    const char* column;
};
const StateDocumentSource kStateDocuments[] = {{"LIW_", "LIW", "LIVING_WILL"},
                                               {"HCP_", "HCP", "POWER"},
                                               {"ADDI", "ADDI", "DIRECTIVE"},
                                               {"ORGA", "ORGA", "ORGAN"}};

const authoring::StateTable& stateTable() {
    // Read on first use; stateDocumentNames checks that the file exists before this is reached.
    static const authoring::StateTable table =
        authoring::ReadStateTable(readFile(kSourceDir / "data/health-care/states.tsv"));
    return table;
}

// The source of a state's document (LIW_TX), as the build makes it; empty
// when the name is no state document.
std::string stateDocumentSource(const std::string& name, const std::string& extension) {
    // For LIW_TX the name is four prefix characters plus two, so templates/health/LIW.lcs is read
    // and expanded with the TX row. A name of another length, a missing source or a missing row
    // tries the next prefix; if none fits, the result is empty.
    for (const auto& [prefix, source, column] : kStateDocuments) {
        const std::string start = prefix;
        if (name.size() != start.size() + 2 || name.compare(0, start.size(), start) != 0) continue;
        const fs::path path = kSourceDir / "templates/health" / (std::string(source) + extension);
        if (!fs::exists(path)) continue;
        const authoring::StateRow* row = stateTable().find(name.substr(start.size()));
        if (!row) continue;
        return authoring::ExpandForState(readFile(path), *row);
    }
    return {};
}

} // namespace

std::string bundledTemplateSource(const std::string& name) {
    const fs::path path = kSourceDir / "templates" / (name + ".lct");
    // A real .lct file wins over a state document of the same name.
    if (!fs::exists(path))
        if (std::string state = stateDocumentSource(name, ".lcs"); !state.empty()) return state;
    return readFile(path);
}

std::vector<std::string> stateDocumentNames(const std::string& source) {
    std::vector<std::string> names;
    const fs::path path = kSourceDir / "templates/health";
    // Without the table there are no state documents, and stateTable is never reached.
    if (!fs::exists(kSourceDir / "data/health-care/states.tsv")) return names;
    for (const auto& [prefix, name, column] : kStateDocuments) {
        if (name != source || !fs::exists(path / (source + ".lcs"))) continue;
        for (const authoring::StateRow& row : stateTable().rows)
            if (row.at(column) == "yes") names.push_back(prefix + row.at("CODE"));
    }
    return names;
}

std::string bundledHelpFile(const std::string& name) {
    const fs::path path = kSourceDir / "templates" / (name + ".lhf");
    if (!fs::exists(path))
        if (std::string state = stateDocumentSource(name, ".lhs"); !state.empty()) return state;
    return readFile(path);
}

std::vector<std::uint8_t> compileWithBundledDictionary(const std::string& source,
                                                       const std::string& name) {
    authoring::CompileOptions options;
    options.dictionary = &bundledDictionary();
    authoring::CompileResult r = authoring::CompileTemplate(source, options);
    // The message carries the name given here, which bundledTemplateBytes passes as NAME.lct.
    if (!r.ok()) throw std::runtime_error(authoring::FormatCompileError(name, r));
    return std::move(r.bytes);
}

const std::vector<std::uint8_t>& bundledTemplateBytes(const std::string& name) {
    static std::map<std::string, std::vector<std::uint8_t>> compiled;
    auto it = compiled.find(name);
    // Each name is compiled only once; std::map keeps every stored vector in place, so references
    // already returned stay valid as new names are added.
    if (it != compiled.end()) return it->second;
    const std::string source = bundledTemplateSource(name);
    return compiled[name] = compileWithBundledDictionary(source, name + ".lct");
}

} // namespace lawcrate::testing
