#pragma once
// What a print of the open document asks for: the preferences that add to
// the pages, the view's margins, whether the text was changed in the
// editor, and the signing instructions from the template's help file.

#include <cstdint>
#include <string>
#include <vector>

#include "document/document_printing.h"

namespace lawcrate {

class Document;
class Preferences;

PrintAdditions PrintAdditionsFrom(const Preferences& preferences);

// The topic "Signing Instructions" of the help file the template names,
// found beside the template; none when there is no such file or topic.
std::vector<HelpParagraph> SigningInstructionsOf(const Document& doc);

PrintRequest PrintRequestFor(const Document& doc, const PrintAdditions& additions, bool preview);

// The warning before an unfinished document is printed.
inline constexpr const char* kUnfinishedWarningCaption = "Unfinished Document Warning ";
inline constexpr const char* kUnfinishedWarningText =
    "You have chosen to print this document before all of the Interview questions have been "
    "answered.\n\nThe document may not be legally valid if it is printed before all of the "
    "questions have been answered.";
inline constexpr const char* kUnfinishedWarningFromPreview =
    "Press Interview to return to the Interview now.  To print the unfinished document, press "
    "Print.";
inline constexpr const char* kUnfinishedWarningFromInterview =
    "Press Cancel to remain in the Interview.  To print the unfinished document, press the Print "
    "button.";

} // namespace lawcrate
