#pragma once
// Reading RTF into the text control's document: the RTF our composition
// writes, and the ordinary RTF a word processor saves. What the control can
// hold is kept (text, fonts, sizes, bold, italic, underline, strike-out,
// colours, alignment, indents, tab stops, tabs and line breaks); a picture
// or an embedded object becomes one placeholder character; headers,
// footers, notes, the style sheet and everything else without body text are
// passed over.

#include <string>

namespace lawcrate {

class RichTextDocument;

// Clears into and fills it from rtf, leaving it unmodified. Returns false,
// with the document empty, when rtf is not RTF (it must start with
// "{\rtf"), and false, keeping what was read, when groups nest deeper than
// any real document does. Other damage (unbalanced braces, a cut-off end,
// unknown or truncated control words, numbers out of range) is read past.
bool ReadRtf(const std::string& rtf, RichTextDocument& into);

} // namespace lawcrate
