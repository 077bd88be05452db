/*
 * Reads settings text line by line into a map from lower-cased section names to lower-cased keys
 * and their values. Every lookup lower-cases its arguments the same way, so matches ignore ASCII
 * case. load only reads the bytes and hands them to parse.
 */
#include "platform/ini_file.h"

#include "platform/encoding.h"
#include <cstdlib>

#include <fstream>
#include <sstream>

namespace lawcrate {

bool isIniBlank(char c) {
    // There is no '\n' here because lines are split on it first; '\r' is here so that lines of a
    // CRLF file lose it.
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimIniBlanks(std::string_view s) {
    while (!s.empty() && isIniBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isIniBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

IniFile IniFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A read that fails partway gives no settings rather than some of them.
    if (in.bad()) return {};
    return parse(bytes.str());
}

IniFile IniFile::parse(std::string_view text) {
    // Editors on other systems like to start a file with a UTF-8 byte order mark.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.substr(0, bom.size()) == bom) text.remove_prefix(bom.size());

    IniFile ini;
    // Stays null until the first header, so key=value lines before any section are dropped.
    std::map<std::string, std::string>* section = nullptr;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = trimIniBlanks(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            line.remove_prefix(1);
            // Without a closing ']', the rest of the line is the name.
            line = trimIniBlanks(line.substr(0, line.find(']')));
            section = &ini.sections_[asciiLower(line)];
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || !section) continue;
        const std::string_view key = trimIniBlanks(line.substr(0, eq));
        std::string_view value = trimIniBlanks(line.substr(eq + 1));
        // Only a value of two or more characters with a quote at each end loses them: a lone quote
        // character stays, and two quotes give an empty value.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // emplace leaves an existing key alone, so the first of two equal keys counts, even when
        // they are in two occurrences of the same section.
        if (!key.empty()) section->emplace(asciiLower(key), std::string(value));
    }
    return ini;
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const {
    const auto s = sections_.find(asciiLower(section));
    if (s == sections_.end()) return std::nullopt;
    const auto k = s->second.find(asciiLower(key));
    if (k == s->second.end()) return std::nullopt;
    return k->second;
}

std::string IniFile::value(std::string_view section, std::string_view key,
                           std::string_view fallback) const {
    std::optional<std::string> found = find(section, key);
    return found ? std::move(*found) : std::string(fallback);
}

bool IniFile::hasSection(std::string_view section) const {
    return sections_.find(asciiLower(section)) != sections_.end();
}

long IniFile::integer(std::string_view section, std::string_view key, long fallback) const {
    const auto v = find(section, key);
    if (!v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v->c_str(), &end, 10);
    // strtol skips leading blanks and stops at the first non-digit, so "12abc" gives 12; with no
    // digits at all, end stays at the start and fallback is returned.
    return end == v->c_str() ? fallback : n;
}

} // namespace lawcrate
