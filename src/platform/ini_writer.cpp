/*
 * Splits the text into lines that keep their original bytes, and marks each one as a header, a key
 * line or other. Only the lines of the keys being set are rewritten or inserted. WriteIniValues
 * reads the file, applies this and replaces the file. Untouched lines come out unchanged, except
 * that a final line break is always added.
 */
#include "platform/ini_writer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace lawcrate {

namespace {

// One line of the text; its text goes back out as it was unless it is the line being set.
struct Line {
    std::string text;
    bool header = false;
    std::string section; // lower-cased name of a header line
    std::string key;     // lower-cased key of a key=value line
};

std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // substr(0, npos) takes the rest of the text for a last line with no '\n'; the '\r' of a
        // CRLF line stays in text.
        Line line{std::string(text.substr(0, end)), false, "", ""};
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string_view t = trimIniBlanks(line.text);
        if (!t.empty() && t.front() == '[') {
            line.header = true;
            line.section = asciiLower(trimIniBlanks(t.substr(1, t.find(']') - 1)));
        } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
            if (const std::size_t eq = t.find('='); eq != std::string_view::npos)
                line.key = asciiLower(trimIniBlanks(t.substr(0, eq)));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A value that needs its outer spaces or quotes kept is written in quotes,
// as IniFile reads it back. A line break would end the value and start a line
// of its own choosing, so it becomes a space.
std::string valueText(std::string value) {
    for (char& c : value)
        if (c == '\n' || c == '\r') c = ' ';
    const bool quote = !value.empty() && (isIniBlank(value.front()) || isIniBlank(value.back()) ||
                                          value.front() == '"');
    return quote ? "\"" + value + "\"" : value;
}

} // namespace

std::string WithIniValues(std::string_view text, std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<Line> lines = linesOf(text);
    const std::string wanted = asciiLower(section);
    // One CRLF anywhere makes every new line end in '\r' as well, because lines are joined with
    // '\n' alone.
    const bool crlf = text.find("\r\n") != std::string_view::npos;
    for (const auto& [key, value] : values) {
        const std::string lowerKey = asciiLower(key);
        const std::string written = key + "=" + valueText(value) + (crlf ? "\r" : "");
        // inWanted is true inside any occurrence of the section and inFirst only inside the first
        // one; sawSection records that the section was seen.
        bool inWanted = false, inFirst = false, sawSection = false, done = false;
        std::size_t insertAt = 0; // after the first occurrence's header or last key
        for (std::size_t i = 0; i < lines.size() && !done; ++i) {
            if (lines[i].header) {
                inWanted = lines[i].section == wanted;
                inFirst = inWanted && !sawSection;
                if (inFirst) insertAt = i + 1;
                sawSection |= inWanted;
                continue;
            }
            // The scan stops at the first matching key in any occurrence, which is the one IniFile
            // reads.
            if (!inWanted || lines[i].key.empty()) continue;
            if (lines[i].key == lowerKey) {
                lines[i].text = written;
                done = true;
            } else if (inFirst) {
                // Only key lines move the insertion point, so blank lines and comments after the
                // last key stay below the new key: in "[a]\nx=1\n\n[b]", a new y goes in at index
                // 2, between x=1 and the blank line.
                insertAt = i + 1;
            }
        }
        if (done) continue;
        if (sawSection) {
            // The key is recorded so that a repeat of the same key later in values rewrites this
            // line instead of adding another.
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                         Line{written, false, "", lowerKey});
        } else {
            // A blank line separates the new section from non-blank text before it.
            if (!lines.empty() && !trimIniBlanks(lines.back().text).empty())
                lines.push_back(Line{crlf ? "\r" : "", false, "", ""});
            lines.push_back(
                Line{"[" + std::string(section) + "]" + (crlf ? "\r" : ""), true, wanted, ""});
            lines.push_back(Line{written, false, "", lowerKey});
        }
    }
    std::string out;
    for (const Line& line : lines)
        out += line.text + "\n";
    return out;
}

void WriteIniValues(const std::string& path, std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& values) {
    std::string text;
    if (std::ifstream in(path, std::ios::binary); in) {
        std::ostringstream bytes;
        bytes << in.rdbuf();
        text = bytes.str();
    }
    const std::string updated = WithIniValues(text, section, values);
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A settings folder that has to be made is made private to its owner.
    if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    replaceFileAtomically(path, reinterpret_cast<const std::uint8_t*>(updated.data()),
                          updated.size(), false);
}

} // namespace lawcrate
