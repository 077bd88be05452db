#pragma once
// Documents written once for every state: a source with placeholders, and a
// table with one row a state. "{{KEY}}" is the row's value of column KEY; a
// line holding only "{{#if KEY}}", "{{#else}}" or "{{/if}}" keeps the lines
// between when the value is "yes" (or, after #else, when it is not). The
// build makes one template a state from the rows that call for it.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace lawcrate::authoring {

// A mistake in a source or a table, at a line (from 1).
class ExpansionError : public std::runtime_error {
  public:
    ExpansionError(int line, const std::string& message)
        : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

using StateRow = std::map<std::string, std::string>;

struct StateTable {
    std::vector<std::string> columns;
    std::vector<StateRow> rows;
    // The row whose first column holds key, or null.
    const StateRow* find(const std::string& key) const;
};

// Tab-separated: the first line names the columns; lines starting with "#"
// and empty lines are passed over. Every row has every column; column names
// are unique.
StateTable ReadStateTable(const std::string& text);

// The source with the row's values put in. An unknown key, a conditional
// left open or closed twice, and a placeholder never closed are mistakes.
std::string ExpandForState(const std::string& source, const StateRow& row);

} // namespace lawcrate::authoring
