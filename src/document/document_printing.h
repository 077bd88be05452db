#pragma once
// Printing a document: its text laid out as the screen lays it out, broken
// into pages (page_breaks), and drawn page by page on any paged device (a
// printer, the print preview's printer, a PDF writer), with what the
// preferences add: the disclaimer cover page for a document changed in the
// editor, the signing instructions, page numbers, the initials line, the
// DRAFT mark and the blank space for a printed letterhead.

#include <memory>
#include <string>
#include <vector>

#include "document/document_streams.h"
#include "document/help_topics.h"
#include "document/page_breaks.h"

class QPagedPaintDevice;
class QPointF;
class QPainter;
class QTextDocument;

namespace lawcrate {

class RichTextDocument;

struct PrintAdditions {
    bool signingInstructions = true; // "PrintSigning"
    bool initials = true;            // "PrintInitial"
    bool draft = false;              // "PrintDraft"
    bool letterheadSpace = false;    // "PrintLetterHead"
};

struct PrintRequest {
    PrintAdditions additions;
    bool fromEditor = false; // the text was changed in the editor
    bool preview = false;    // print preview: none of the cover, signing page or DRAFT
    Margins margins;         // the view's, in twips; 0 takes an inch
    std::vector<HelpParagraph> signingInstructions; // empty prints no such page
};

// The disclaimer's paragraphs, which start the cover page and every export.
const std::vector<std::string>& DisclaimerParagraphs();

inline constexpr const char* kInitialsLine = "Initials: ______ ______";

// The text laid out for print on a paper size (in the layout's pixels) and
// broken into pages. The text is copied; the document is never changed.
class PrintLayout {
  public:
    PrintLayout(const RichTextDocument& text, const PrintRequest& request, double paperWidth,
                double paperHeight);
    ~PrintLayout();

    const std::vector<PrintedPage>& pages() const { return pages_; }

    // Draws page i with the painter in the layout's pixels, the paper's
    // top left corner at the origin.
    void drawPage(QPainter& painter, std::size_t i) const;

  private:
    std::unique_ptr<QTextDocument> doc_;
    PrintRequest request_;
    double paperWidth_, paperHeight_;
    double left_, top_, textWidth_, textHeight_, bottomMargin_;
    std::vector<PrintedLine> lines_;
    std::vector<PrintedPage> pages_;
};

// The width of the text between the margins, in the layout's pixels: the
// view's line width, which the paper keeps.
double TextWidthForMargins(const Margins& margins);

// The text's lines as the view shows them at the margins' width (UTF-8),
// each without its line end.
std::vector<std::string> DisplayedLines(const RichTextDocument& text, const Margins& margins);

// The whole print as a PDF file (Letter paper), titled title (UTF-8), its
// fonts embedded; empty when it could not be made.
std::string PrintToPdf(const RichTextDocument& text, const PrintRequest& request,
                       const std::string& title);

// Where the paper's corner lies from the device painter's origin: a printer
// paints from its printable area, and our pages are laid out on the paper.
QPointF PaperCorner(const QPagedPaintDevice& device);

// Prints the text on device: the cover page and the signing instructions
// first when the request asks for them, then the document's pages. Returns
// the number of pages drawn; 0 when the device could not be painted on.
int PrintDocument(QPagedPaintDevice& device, const RichTextDocument& text,
                  const PrintRequest& request);

} // namespace lawcrate
