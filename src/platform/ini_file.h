#pragma once
// Reading the program's settings file, an INI file:
//
//   [Section]
//   Key=Value
//
// Section and key names are compared ignoring ASCII case. Whitespace around
// names and values is trimmed, and a value wholly enclosed in double quotes
// loses them (so that a value can keep its own outer spaces). Lines whose
// first non-blank character is ';' or '#' are comments; there are no comments
// after a value, because values may contain either character. Lines that are
// neither a section header nor a key=value pair are ignored. When a key occurs
// twice in a section, the first one counts; a section that occurs twice is
// read as one. Text is kept as bytes (Windows-1252).

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lawcrate {

// The blanks around names and values that the settings file ignores.
bool isIniBlank(char c);
std::string_view trimIniBlanks(std::string_view s);

class IniFile {
  public:
    IniFile() = default; // no settings at all

    // The file at path. A file that is missing, or cannot be read, gives an
    // empty IniFile: every setting then takes its default.
    static IniFile load(const std::string& path);
    static IniFile parse(std::string_view text);

    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    // The value, or fallback when the key is not there.
    std::string value(std::string_view section, std::string_view key,
                      std::string_view fallback = {}) const;
    // The value read as a whole number, or fallback when the key is not
    // there or does not start with one.
    long integer(std::string_view section, std::string_view key, long fallback) const;
    bool hasSection(std::string_view section) const;

  private:
    // Keyed by the lower-cased section name, then the lower-cased key.
    std::map<std::string, std::map<std::string, std::string>, std::less<>> sections_;
};

} // namespace lawcrate
