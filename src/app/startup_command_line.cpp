/*
 * Splits the command line into the program's own switches and the rest. ln, lo and lc set a
 * pending target that the next non-switch word fills. LocateLaunchTemplate and NamesStateSelection
 * then interpret the lc word.
 */
#include "app/startup_command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace lawcrate {

namespace {

enum class Next { Name, SecondText, Template, Ordinary };

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

StartupSwitches ParseStartupSwitches(const std::vector<std::string>& arguments) {
    StartupSwitches s;
    Next next = Next::Ordinary;
    for (const std::string& word : arguments) {
        // Switch names are compared case-sensitively, so "-LV" is not lv and goes to rest.
        const bool isSwitch = word.size() > 1 && (word[0] == '-' || word[0] == '/');
        const std::string name = isSwitch ? word.substr(1) : "";
        if (name == "lv") {
            if (!s.launchAdvisor) s.launchWithTemplate = true;
        } else if (name == "lp") {
            if (!s.launchWithTemplate) s.launchAdvisor = true;
        } else if (name == "ln") {
            next = Next::Name;
        } else if (name == "lo") {
            next = Next::SecondText;
        } else if (name == "lc") {
            next = Next::Template;
        } else if (isSwitch && word[1] != '-' &&
                   (lowered(name) == "embedding" || lowered(name) == "automation")) {
            s.embedding = true;
        } else if (next != Next::Ordinary && !isSwitch) {
            (next == Next::Name         ? s.name
             : next == Next::SecondText ? s.secondText
                                        : s.templateWord) = word;
            next = Next::Ordinary;
        } else {
            s.rest.push_back(word);
            next = Next::Ordinary;
        }
    }
    return s;
}

std::string LocateLaunchTemplate(const std::string& word, const std::string& templatesFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Only a bare name without '/' is tried in the templates folder first. The error code keeps
    // missing paths from throwing.
    if (!templatesFolder.empty() && word.find('/') == std::string::npos) {
        const fs::path inFolder = fs::path(templatesFolder) / word;
        if (fs::is_regular_file(inFolder, ec)) return inFolder.string();
    }
    return fs::is_regular_file(word, ec) ? word : std::string();
}

bool NamesStateSelection(const std::string& word) {
    // The match is case-insensitive and anywhere in the word, so "AbXX.CSI" counts.
    return lowered(word).find("xx.csi") != std::string::npos;
}

} // namespace lawcrate
