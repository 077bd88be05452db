/*
 * Runs the compile command. It reads a template source with a size limit, reads the legal
 * dictionary if one is given, compiles the source with its help file read from beside it, and
 * writes the template file's bytes to the output. Failures are reported on err in
 * "file:line:column: message" form where a position is known and end with exit 1. Usage mistakes
 * end with exit 2.
 */
#include "cli/compile_command.h"

#include <filesystem>
#include <fstream>

#include "authoring/template_compiler.h"
#include "cli/input_file.h"
#include "cli/output_file.h"
#include "dictionary/dictionary_source.h"

namespace lawcrate {

int runCompile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string source, output, dictionaryPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // -o and --dictionary each take the next argument; if an option is repeated, the later
        // value overwrites the earlier one.
        if ((args[i] == "-o" || args[i] == "--dictionary") && i + 1 < args.size()) {
            (args[i] == "-o" ? output : dictionaryPath) = args[i + 1];
            ++i;
        } else if (source.empty() && !args[i].empty() && args[i][0] != '-') {
            source = args[i];
        } else {
            err << "usage: lawcrate-cli compile SRC.lct -o OUT.CSI [--dictionary ENTRIES.txt]\n";
            return 2;
        }
    }
    if (source.empty() || output.empty()) {
        err << "usage: lawcrate-cli compile SRC.lct -o OUT.CSI [--dictionary ENTRIES.txt]\n";
        return 2;
    }
    // The output may name neither the source nor the dictionary; this is checked before anything
    // is read.
    if (const std::string refused = OutputOverInputError({output}, {source, dictionaryPath});
        !refused.empty()) {
        err << refused << "\n";
        return 1;
    }
    // The size is checked while reading: a huge file is not read whole first.
    std::ifstream sourceFile(source, std::ios::binary);
    std::string text;
    try {
        if (sourceFile) text = authoring::readSourceText(sourceFile);
    } catch (const authoring::CompileError& e) {
        // A CompileError raised while reading, such as the size limit, carries a position and is
        // formatted like a compiler error.
        err << authoring::FormatCompileError(source, {{}, e.pos(), e.what()}) << "\n";
        return 1;
    }
    // A file that cannot be opened or read leaves the stream failed without reaching end of file.
    // A file read to its end sets eof along with fail, which is not an error.
    if (!sourceFile && !sourceFile.eof()) {
        err << source << ": cannot be read\n";
        return 1;
    }
    std::optional<DictionarySource> dictionary;
    authoring::CompileOptions options;
    if (!dictionaryPath.empty()) {
        dictionary = ReadDictionarySource(dictionaryPath, err);
        if (!dictionary) return 1;
        options.dictionary = &*dictionary;
    }
    const std::filesystem::path folder = std::filesystem::path(source).parent_path();
    // The lambda captures folder by reference, which holds because CompileTemplate runs before
    // folder goes out of scope.
    options.readFile = [&](const std::string& name) { return ReadFileBeside(folder, name); };

    const authoring::CompileResult result = authoring::CompileTemplate(text, options);
    if (!result.ok()) {
        err << authoring::FormatCompileError(source, result) << "\n";
        return 1;
    }
    WriteOutput(output, std::string(result.bytes.begin(), result.bytes.end()), out);
    return 0;
}

} // namespace lawcrate
