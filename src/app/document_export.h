#pragma once
// A document's text in the forms it leaves the program as: the RTF of the
// text as it stands, or a text file.

#include <string>

namespace lawcrate {

class RichTextDocument;

enum class ExportFormat { Rtf, Text };

// The text as a text file holds it: UTF-8, one line a paragraph, line breaks
// inside answers as line ends too. controlText is the text control's
// Windows-1252 text, paragraphs ending in "\r\n" and line breaks as '\v'.
std::string PlainTextForExport(const std::string& controlText);

// The bytes of the document's text in format.
std::string ExportedText(const RichTextDocument& control, ExportFormat format);

} // namespace lawcrate
