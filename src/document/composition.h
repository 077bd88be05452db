#pragma once
// Full composition: the body of a template and the answers become the text
// of the document, as one RTF stream and as the characters the text control
// holds (a paragraph mark counts two characters, "\r\n"; a tab one; a line
// break inside an answer one, "\v"). Every fragment's start and length
// tables are filled for every instance of its section.

#include <string>
#include <vector>

#include "document/composition_settings.h"

namespace lawcrate {

class CcsiField;
class CcsiFragment;
class CcsiSection;
class DocumentAnswers;
class Template;

struct ComposedDocument {
    std::string rtf;
    std::string text; // Windows-1252
};

// Gives every fragment of a repeated section one table entry per instance of
// its repeat group (at least one), as the interview left the answers.
void SizeRepeatInstances(Template& t, DocumentAnswers& answers);

// Whether a governing field is off at instance k: no answer there, or one
// whose value is zero (or empty).
bool FieldOffAt(const CcsiField& f, std::size_t k, DocumentAnswers& answers);

// Whether fragment f is left out of instance k of its section: its governing
// field, or a field above it, is off.
bool FragmentLeftOut(const CcsiFragment& f, std::size_t k, DocumentAnswers& answers);

// The characters fragment f stands for at instance k, without the paragraph
// mark that follows a paragraph's last fragment.
std::string FragmentText(const CcsiFragment& f, std::size_t k, DocumentAnswers& answers,
                         const CompositionSettings& settings);
// Whether a run of adjacent fragments whose styles collapse when empty shows
// at k: one of its field values holds a text or a word that shows something.
bool CollapseRunShown(const std::vector<CcsiFragment*>& run, std::size_t k,
                      DocumentAnswers& answers, const CompositionSettings& settings);

ComposedDocument ComposeDocument(Template& t, DocumentAnswers& answers,
                                 const CompositionSettings& settings);

} // namespace lawcrate
