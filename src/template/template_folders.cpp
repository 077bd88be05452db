#include "template/template_folders.h"
#include "platform/encoding.h"

#include <cctype>
#include <filesystem>

namespace lawcrate {

namespace fs = std::filesystem;

std::string FindTemplateFile(const std::string& baseName, const std::vector<std::string>& folders) {
    if (baseName.empty() || baseName.find_first_of("/\\") != std::string::npos ||
        baseName.find("..") != std::string::npos)
        return {};
    const std::string wanted = asciiLower(baseName + ".csi");
    std::error_code ec;
    for (const std::string& folder : folders) {
        const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (asciiLower(it->path().filename().string()) != wanted) continue;
            if (it->is_regular_file(ec)) return it->path().string();
        }
        ec.clear();
    }
    return {};
}

std::string BundledTemplatesFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path folder = self.parent_path().parent_path().parent_path() / "templates";
    return fs::is_directory(folder, ec) ? folder.string() : std::string{};
}

} // namespace lawcrate
