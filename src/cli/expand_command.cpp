/*
 * Runs the expand command. It reads a source file and a table of states, finds the row whose code
 * is given and puts that row's values into the source. It writes the result to the -o path or, by
 * default, to kStandardOutput. Both reading the table and expanding can throw ExpansionError
 * carrying a line. The error is reported as FILE:LINE against the table or the source, depending
 * on which step failed.
 */
#include "cli/expand_command.h"

#include "authoring/state_expansion.h"
#include "cli/input_file.h"
#include "cli/output_file.h"

namespace lawcrate {
namespace {

constexpr const char* kUsage =
    "usage: lawcrate-cli expand SOURCE --table STATES.tsv --row CODE [-o OUT]\n";

} // namespace

int runExpand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // output starts as kStandardOutput and is used unless -o replaces it.
    std::string source, tablePath, row, output = kStandardOutput;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--table" && hasValue) {
            tablePath = args[++i];
        } else if (args[i] == "--row" && hasValue) {
            row = args[++i];
        } else if (args[i] == "-o" && hasValue) {
            output = args[++i];
        } else if (source.empty() && !args[i].empty() && args[i][0] != '-') {
            source = args[i];
        } else {
            err << kUsage;
            return 2;
        }
    }
    if (source.empty() || tablePath.empty() || row.empty()) {
        err << kUsage;
        return 2;
    }
    // Both inputs are checked, so -o may not name either the source or the table.
    if (const std::string refused = OutputOverInputError({output}, {source, tablePath});
        !refused.empty()) {
        err << refused << "\n";
        return 1;
    }
    std::string sourceText, tableText;
    // Reads the two files in turn and stops at the first one that cannot be read, naming it.
    for (const auto& [path, text] : {std::pair{&source, &sourceText}, {&tablePath, &tableText}}) {
        std::optional<std::string> read = ReadWholeFile(*path);
        if (!read) {
            err << *path << ": cannot be read\n";
            return 1;
        }
        *text = std::move(*read);
    }
    authoring::StateTable table;
    try {
        table = authoring::ReadStateTable(tableText);
    } catch (const authoring::ExpansionError& e) {
        err << tablePath << ":" << e.line() << ": " << e.what() << "\n";
        return 1;
    }
    // find gives null when no row has this code; row codes are matched as given.
    const authoring::StateRow* values = table.find(row);
    if (!values) {
        err << tablePath << ": no row \"" << row << "\"\n";
        return 1;
    }
    std::string expanded;
    try {
        // Errors here carry lines in the source, not in the table.
        expanded = authoring::ExpandForState(sourceText, *values);
    } catch (const authoring::ExpansionError& e) {
        err << source << ":" << e.line() << ": " << e.what() << "\n";
        return 1;
    }
    WriteOutput(output, expanded, out);
    return 0;
}

} // namespace lawcrate
