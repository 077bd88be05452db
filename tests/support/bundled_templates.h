#pragma once
// The templates bundled with the program, compiled with the bundled legal
// dictionary, for tests and benchmarks; and whole files read and written.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/dictionary_source.h"

namespace lawcrate::testing {

// The whole of a file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// Replaces a file with contents; throws std::runtime_error when it cannot.
void writeFile(const std::filesystem::path& path, std::string_view contents);
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// data/legal-dictionary/entries.txt, read once.
const DictionarySource& bundledDictionary();

// The names of every templates/NAME.lct, sorted.
std::vector<std::string> bundledTemplateNames();

// The state documents made from templates/health/SOURCE.lcs ("LIW" gives
// LIW_AL, LIW_AK, ...), for the states the table gives them to.
std::vector<std::string> stateDocumentNames(const std::string& source);

// The source of templates/NAME.lct, or of a state document (LIW_TX) as the
// build makes it from its state source and the state table.
std::string bundledTemplateSource(const std::string& name);

// A template source, such as an edited bundled one, compiled with the
// bundled dictionary; when it does not compile, throws std::runtime_error
// with the mistake as "name:line:column: message".
std::vector<std::uint8_t> compileWithBundledDictionary(const std::string& source,
                                                       const std::string& name);

// The help file templates/NAME.lhf, or a state document's.
std::string bundledHelpFile(const std::string& name);

// templates/NAME.lct compiled with the bundled dictionary, once per process.
const std::vector<std::uint8_t>& bundledTemplateBytes(const std::string& name);

} // namespace lawcrate::testing
