#pragma once
// The four documents opened or saved last, most recent first, kept in the
// section "Recent File List" of the settings file as File1 to File4.

#include <string>
#include <vector>

namespace lawcrate {

class RecentFiles {
  public:
    static constexpr std::size_t kSize = 4;

    explicit RecentFiles(std::string settingsPath) : path_(std::move(settingsPath)) {}

    // The list as the settings file holds it now, without empty entries.
    std::vector<std::string> list() const;
    // path goes to the front; a path already listed moves there; the fifth falls off.
    void add(const std::string& path);
    // A listed file that can no longer be opened leaves the list.
    void remove(const std::string& path);

  private:
    void write(const std::vector<std::string>& files);
    std::string path_;
};

} // namespace lawcrate
