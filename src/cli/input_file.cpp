/*
 * Reads the command-line tool's input files whole into strings. It also parses a legal dictionary
 * source, reporting only its first error. A third helper reads a file named by another file, but
 * only a plain name within the same folder and only up to a size limit.
 */
#include "cli/input_file.h"

#include <fstream>
#include <sstream>

namespace lawcrate {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes unchanged, with no line-ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    // Only a hard read error fails here; an empty file gives an empty string.
    if (in.bad()) return std::nullopt;
    return s.str();
}

std::optional<DictionarySource> ReadDictionarySource(const std::filesystem::path& path,
                                                     std::ostream& err) {
    const std::optional<std::string> entries = ReadWholeFile(path);
    if (!entries) {
        err << path.string() << ": cannot be read\n";
        return std::nullopt;
    }
    DictionarySource dictionary = parseDictionarySource(*entries);
    // Of several errors, only the first is reported, as FILE:LINE: message.
    if (!dictionary.errors.empty()) {
        err << path.string() << ":" << dictionary.errors.front().line << ": "
            << dictionary.errors.front().message << "\n";
        return std::nullopt;
    }
    return dictionary;
}

std::optional<std::string> ReadFileBeside(const std::filesystem::path& folder,
                                          const std::string& name) {
    // Empty names, "." and "..", and anything with either separator are refused, so the path
    // cannot leave folder.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos)
        return std::nullopt;
    const std::filesystem::path path = folder / name;
    std::error_code error;
    // This uses the error_code overloads, so nothing throws, and error is tested as well as the
    // size. The limit kMostBesideBytes is 16 << 20, which is 16,777,216 bytes.
    if (!std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > kMostBesideBytes || error)
        return std::nullopt;
    return ReadWholeFile(path);
}

} // namespace lawcrate
