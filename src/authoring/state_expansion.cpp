/*
 * Expands a per-state template source against one row of a tab-separated state table.
 * ReadStateTable takes the first non-comment line as column names and each later line as a row
 * keyed by its first column. ExpandForState walks the source line by line, keeping a stack of open
 * conditionals and replacing placeholders from the row. Both report mistakes as ExpansionError
 * with a line number counted from 1.
 */
#include "authoring/state_expansion.h"

#include <set>

namespace lawcrate::authoring {
namespace {

// A trailing newline adds no empty last line, each line loses one trailing carriage return, and an
// empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// There is always at least one field, and adjacent tabs give empty fields: "a\t\tb" gives three
// fields, the middle one empty.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

std::string trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

const std::string& valueOf(const StateRow& row, const std::string& key, int line) {
    const auto it = row.find(key);
    if (it == row.end()) throw ExpansionError(line, "no column \"" + key + "\" in the state table");
    return it->second;
}

// The directive a line holds alone ("#if KEY", "#else", "/if"), or empty.
std::string directiveOf(const std::string& line) {
    const std::string text = trimmed(line);
    // At least five characters are needed; the inner text is trimmed so "{{ #if A }}" counts,
    // while "#if" needs a following space and any other line is treated as text.
    if (text.size() < 5 || text.compare(0, 2, "{{") != 0 ||
        text.compare(text.size() - 2, 2, "}}") != 0)
        return {};
    const std::string inner = trimmed(text.substr(2, text.size() - 4));
    if (inner.rfind("#if ", 0) == 0 || inner == "#else" || inner == "/if") return inner;
    return {};
}

// Copies the text between placeholders and puts each trimmed key's row value in its place; a "}}"
// with no "{{" before it is copied unchanged.
std::string substitute(const std::string& line, const StateRow& row, int number) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t open = line.find("{{", pos);
        if (open == std::string::npos) break;
        const std::size_t close = line.find("}}", open + 2);
        if (close == std::string::npos) throw ExpansionError(number, "\"{{\" is never closed");
        out.append(line, pos, open - pos);
        const std::string key = trimmed(line.substr(open + 2, close - open - 2));
        // A directive in the middle of a line, or an empty "{{}}", is refused here.
        if (key.empty() || key[0] == '#' || key[0] == '/')
            throw ExpansionError(number, "\"{{" + key + "}}\" must stand alone on its line");
        out += valueOf(row, key, number);
        pos = close + 2;
    }
    out.append(line, pos, std::string::npos);
    return out;
}

} // namespace

const StateRow* StateTable::find(const std::string& key) const {
    if (columns.empty()) return nullptr;
    for (const StateRow& row : rows)
        if (row.at(columns.front()) == key) return &row;
    return nullptr;
}

StateTable ReadStateTable(const std::string& text) {
    StateTable table;
    const std::vector<std::string> lines = splitLines(text);
    // One set records the column names and, prefixed with "row ", the first-column values, so a
    // repeated name or a repeated row key is refused.
    std::set<std::string> keys;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Numbers count every line, skipped ones included, so errors point at the file's own
        // lines.
        const int number = static_cast<int>(i + 1);
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = splitTabs(line);
        if (table.columns.empty()) {
            for (std::string& name : fields) {
                name = trimmed(name);
                if (name.empty()) throw ExpansionError(number, "a column has no name");
                if (!keys.insert(name).second)
                    throw ExpansionError(number, "the column \"" + name + "\" is named twice");
            }
            table.columns = std::move(fields);
            continue;
        }
        if (fields.size() != table.columns.size())
            throw ExpansionError(number, "the row has " + std::to_string(fields.size()) +
                                             " values for " + std::to_string(table.columns.size()) +
                                             " columns");
        StateRow row;
        for (std::size_t c = 0; c < fields.size(); ++c)
            row[table.columns[c]] = trimmed(fields[c]);
        if (!keys.insert("row " + row[table.columns.front()]).second)
            throw ExpansionError(number,
                                 "the row \"" + row[table.columns.front()] + "\" is listed twice");
        table.rows.push_back(std::move(row));
    }
    if (table.columns.empty()) throw ExpansionError(1, "the state table has no columns");
    return table;
}

std::string ExpandForState(const std::string& source, const StateRow& row) {
    // keep tells whether the current branch's lines are kept, and outer whether the enclosing
    // level keeps its lines, so #else can flip keep only inside a kept level.
    struct Open {
        bool keep;  // this branch's lines are kept
        bool outer; // the enclosing lines are kept
        bool sawElse;
        int line;
    };
    std::vector<Open> open;
    std::string out;
    const std::vector<std::string> lines = splitLines(source);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        const bool keeping = open.empty() || open.back().keep;
        const std::string directive = directiveOf(lines[i]);
        if (directive.rfind("#if ", 0) == 0) {
            const std::string key = trimmed(directive.substr(4));
            // Only the exact value "yes" counts as true; an unknown key throws even inside a
            // dropped branch.
            const bool yes = valueOf(row, key, number) == "yes";
            // A nested #if inside a dropped branch is dropped whatever its value: with A "no" and
            // B "yes", the inner branch has keep false and outer false, and its #else stays false
            // too.
            open.push_back({keeping && yes, keeping, false, number});
        } else if (directive == "#else") {
            // A second #else in the same conditional gets the same message as a stray one.
            if (open.empty() || open.back().sawElse)
                throw ExpansionError(number, "\"{{#else}}\" without its \"{{#if}}\"");
            open.back().sawElse = true;
            open.back().keep = open.back().outer && !open.back().keep;
        } else if (directive == "/if") {
            if (open.empty()) throw ExpansionError(number, "\"{{/if}}\" without its \"{{#if}}\"");
            open.pop_back();
        } else {
            // Lines left out are still checked, so that a misspelt key shows
            // for every state, not only for the states that keep the line.
            const std::string expanded = substitute(lines[i], row, number);
            if (keeping) out += expanded + '\n';
        }
    }
    // The innermost open conditional is reported; each kept line was given a newline, so the
    // output ends with one unless it is empty.
    if (!open.empty()) throw ExpansionError(open.back().line, "\"{{#if}}\" is never closed");
    return out;
}

} // namespace lawcrate::authoring
