/*
 * Keeps the recent-file list in the settings file and rereads it on every call, so each change
 * starts from what the file holds now. add and remove edit that list and write all four keys back.
 */
#include "app/recent_files.h"

#include <algorithm>

#include "platform/ini_file.h"
#include "platform/ini_writer.h"

namespace lawcrate {

namespace {
constexpr const char* kSection = "Recent File List";
} // namespace

std::vector<std::string> RecentFiles::list() const {
    const IniFile ini = IniFile::load(path_);
    std::vector<std::string> files;
    for (std::size_t i = 1; i <= kSize; ++i) {
        std::string file = ini.value(kSection, "File" + std::to_string(i));
        // Empty keys and repeats are skipped. A file listed twice counts once, and the later
        // entries shift up.
        if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(std::move(file));
    }
    return files;
}

void RecentFiles::add(const std::string& path) {
    std::vector<std::string> files = list();
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    if (files.size() > kSize) files.resize(kSize);
    write(files);
}

void RecentFiles::remove(const std::string& path) {
    std::vector<std::string> files = list();
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    write(files);
}

void RecentFiles::write(const std::vector<std::string>& files) {
    std::vector<std::pair<std::string, std::string>> values;
    for (std::size_t i = 0; i < kSize; ++i)
        values.emplace_back("File" + std::to_string(i + 1), i < files.size() ? files[i] : "");
    WriteIniValues(path_, kSection, values);
}

} // namespace lawcrate
