#pragma once
// The static check of a compiled template: what no user should ever find.
// Text that no answers can show, questions whose answers nothing uses, pages
// no answers bring up, rules whose results nothing reads, pages that need
// more controls than the interview window holds, layouts and question texts
// that name what is not there, dictionary links to missing terms, a rule
// base near the limits of its 16-bit tables, and help topics the template
// names that its help file lacks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lawcrate {

struct DictionarySource;
class Template;
struct TemplateSourceLines;

struct CheckFinding {
    enum class Severity { Error, Warning, Hint };
    Severity severity = Severity::Error;
    // Proven from the template alone; otherwise the check could not settle it.
    bool certain = true;
    std::string kind;    // a short name of the finding, e.g. "unreachable-text"
    std::string message; // UTF-8
    int line = 0;        // in the template's source, when known
};

const char* SeverityName(CheckFinding::Severity severity);

struct TemplateCheckInput {
    // The legal dictionary the links are checked against; without it they are not.
    const DictionarySource* dictionary = nullptr;
    // The template's help file, when it has one: its text, or none when it
    // cannot be read.
    std::optional<std::string> helpText;
    // Where the parts were written, when the template was compiled from a source.
    const TemplateSourceLines* lines = nullptr;
};

// How full the rule base's 16-bit tables are.
struct RuleBaseFigures {
    std::size_t nodes = 0, rules = 0, screens = 0, imageBytes = 0;
};

struct TemplateCheckReport {
    std::vector<CheckFinding> findings; // by line, then as found
    RuleBaseFigures figures;
    std::size_t combinationsTried = 0; // answer combinations run to decide what can be reached
    std::size_t count(CheckFinding::Severity severity) const;
    bool hasErrors() const { return count(CheckFinding::Severity::Error) > 0; }
};

// Checks a loaded template. The rules run on an answer store of the check's
// own; the node states of the template's rule base are left as those runs
// leave them, so check a template that no document is using.
TemplateCheckReport CheckTemplate(Template& t, const TemplateCheckInput& input);

} // namespace lawcrate
