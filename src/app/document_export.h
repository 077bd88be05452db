#pragma once
// A document's text in the forms it leaves the program as: RTF, a word
// processor's file, plain text, and text with the lines as they are shown.
// Every export starts with the disclaimer and is made from a copy of the
// text without the preview's colours, so exporting never changes the
// document, whatever happens.

#include <memory>
#include <string>

#include "app/office_conversion.h"
#include "document/document_streams.h"

namespace lawcrate {

class DocumentText;
class RichTextDocument;

enum class ExportFormat {
    Rtf,
    Word, // through the office program; RTF when there is none
    Text,
    TextWithLineBreaks,
};

// The export dialog's filters, in the order of ExportFormat.
inline constexpr const char* kExportFilter =
    "Rich Text Format(*.rtf)|.rtf|Microsoft Word(*.doc)|.doc|Text Only(*.txt)|.txt|Text with "
    "line breaks(*.txt)|.txt";
inline constexpr const char* kExportTitle = "Export";

// The text as a text file holds it: UTF-8, one line a paragraph, line breaks
// inside answers as line ends too. controlText is the text control's
// Windows-1252 text, paragraphs ending in "\r\n" and line breaks as '\v'.
std::string PlainTextForExport(const std::string& controlText);

// The copy every export writes: the text without the preview's colours,
// the disclaimer's paragraphs first, each followed by an empty one.
std::unique_ptr<RichTextDocument> ExportCopy(const DocumentText& text);

// The bytes of a copy in one of the formats written directly (not Word):
// RTF, plain text, or one line of output for every line the view shows at
// the margins' width, each ended by "\n".
std::string ExportedBytes(const RichTextDocument& copy, ExportFormat format,
                          const Margins& margins);

struct ExportOutcome {
    bool written = false;
    bool wroteRtf = false; // a Word export written as RTF, there being no office program
    std::string error;     // why nothing was written
};

// Writes the document's text to path in format, replacing the file in one
// step. Word goes through the office program in the form path's extension
// names (".docx", else ".doc").
ExportOutcome ExportToFile(const DocumentText& text, const Margins& margins,
                           const std::string& path, ExportFormat format,
                           const OfficeConverter& converter);

// Said after a Word export written as RTF.
inline constexpr const char* kWordWrittenAsRtf =
    "No word processor was found to write a Word file (LibreOffice is needed), so the document "
    "was written as a Rich Text Format file under the name you chose. Word processors open it.";

} // namespace lawcrate
