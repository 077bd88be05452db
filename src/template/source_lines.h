#pragma once
// Where the parts of a compiled template were written in its source, for
// reports on the template that point the author at a line. Line 0: not known.

#include <map>
#include <string>
#include <vector>

namespace lawcrate {

struct TemplateSourceLines {
    std::map<std::string, int> fields; // by token
    std::map<std::string, int> pages;  // by question code
    std::map<std::string, int> rules;  // by the token of the field a rule computes
    std::vector<int> paragraphs;       // the body's paragraphs in order
    int helpFile = 0;
    int signing = 0;

    static int find(const std::map<std::string, int>& lines, const std::string& key) {
        auto it = lines.find(key);
        return it == lines.end() ? 0 : it->second;
    }
};

} // namespace lawcrate
