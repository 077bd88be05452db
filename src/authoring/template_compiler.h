#pragma once
// The template compiler: a source in the template language becomes a
// template file (.CSI) that the loader reads like any other.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/source_text.h"

namespace lawcrate {
struct DictionarySource;
class Template;
struct TemplateSourceLines;
} // namespace lawcrate

namespace lawcrate::authoring {

struct CompileOptions {
    // The legal dictionary's source; without it a dictionary link is an error.
    const DictionarySource* dictionary = nullptr;
    // Reads a file named by the source (the help file) from beside it; none
    // when it cannot. Without a reader the help file is not checked.
    std::function<std::optional<std::string>(const std::string& name)> readFile;
    // When set, receives the lines of the template's fields, pages, rules
    // and paragraphs.
    TemplateSourceLines* lines = nullptr;
};

struct CompileResult {
    std::vector<std::uint8_t> bytes; // the template file, when ok()
    SourcePos pos;
    std::string message; // UTF-8
    bool ok() const { return message.empty(); }
};

// Compiles a source. Never throws for a bad source: the first mistake comes
// back with its position.
CompileResult CompileTemplate(std::string_view source, const CompileOptions& options);

// The object trees a source compiles to, before they are written (the links
// that loading sets, such as the fields governing each fragment, are not set
// yet); throws CompileError.
std::unique_ptr<Template> BuildTemplate(std::string_view source, const CompileOptions& options);

// "file:line:column: message".
std::string FormatCompileError(const std::string& fileName, const CompileResult& result);

} // namespace lawcrate::authoring
