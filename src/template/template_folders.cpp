/*
 * Finds a template file by base name across a list of folders, matching file names without regard
 * to ASCII case. Also gives the path of the templates folder that comes with the program.
 */
#include "template/template_folders.h"
#include "platform/encoding.h"
#include "platform/program_folders.h"

#include <cctype>
#include <filesystem>

namespace lawcrate {

namespace fs = std::filesystem;

std::string FindTemplateFile(const std::string& baseName, const std::vector<std::string>& folders) {
    // A name with a separator or ".." could reach outside the folders, so it gets an empty result.
    if (baseName.empty() || baseName.find_first_of("/\\") != std::string::npos ||
        baseName.find("..") != std::string::npos)
        return {};
    // "Will" becomes "will.csi", which matches WILL.CSI or Will.Csi.
    const std::string wanted = asciiLower(baseName + ".csi");
    std::error_code ec;
    for (const std::string& folder : folders) {
        // An empty folder entry stands for the current folder.
        const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
        // Errors go to ec, so an unreadable folder ends its own listing and the next folder is
        // tried once ec is cleared.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (asciiLower(it->path().filename().string()) != wanted) continue;
            // A matching entry that is not a regular file is passed over and the search goes on.
            if (it->is_regular_file(ec)) return it->path().string();
        }
        ec.clear();
    }
    return {};
}

std::string BundledTemplatesFolder() {
    const std::string data = ProgramDataFolder();
    // With no data folder the result is empty, not "/templates".
    return data.empty() ? std::string{} : data + "/templates";
}

} // namespace lawcrate
