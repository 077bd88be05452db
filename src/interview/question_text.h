#pragma once
// The texts a page shows, read the way the interview window reads them:
// answer references in question texts, hints and layouts replaced by the
// answers, dictionary links taken out and remembered, and the labels a
// screen layout gives each field.

#include <cstddef>
#include <string>
#include <vector>

#include "interview/screen_layout.h"

namespace lawcrate {

class DocumentAnswers;
class Template;

struct DictionaryLink {
    std::string term;
    std::size_t start = 0; // in the shown text
    std::size_t length = 0;
};

struct ShownText {
    std::string text; // Windows-1252
    std::vector<DictionaryLink> links;
};

// The answer reference at text[at] ("[" tag modifier token separator
// default "]"), resolved: the answer at instance 0 (its first word with
// modifier F), or the default text; at moves past the "]". In question
// texts the default follows the first ":", in layouts the one separator.
std::string ResolveAnswerReference(const std::string& text, std::size_t& at, bool defaultAfterColon,
                                   const Template& t, DocumentAnswers& answers);

// Answer references "[" tag modifier TOKN ... ":" default "]" become the
// answer at instance 0 (its first word with modifier F) or the default text;
// then "[L]term[/L]" becomes the term, remembered as a link.
ShownText ResolveQuestionText(const std::string& text, const Template& t, DocumentAnswers& answers);

// The label of each field place ("@") of a screen layout, in order: the
// text before the place, or for a check box or a choice (whose label
// follows it) the text after it, from a layout already read; a label
// starting with "~" is an indent, not shown.
std::vector<std::string> LayoutLabels(const ScreenLayout& layout,
                                      const std::vector<bool>& labelFollows);

} // namespace lawcrate
