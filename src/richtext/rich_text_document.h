#pragma once
// The text control's document: a QTextDocument seen through the positions
// the rest of the program counts in, where a paragraph mark is two
// characters ("\r\n"), a tab one and a line break inside a paragraph one
// ("\v"). Composition, the preview and editor windows, printing and export
// all work on it. Texts in and out are Windows-1252, as everywhere else.
// QtGui only: no window is needed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTextCursor;
class QPaintDevice;
class QTextDocument;

namespace lawcrate {

struct CharFormatSpec {
    std::string face = "Times New Roman"; // as the template names it
    int tenthsOfPoint = 120;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    std::optional<std::uint32_t> colour; // red in the lowest byte; none: the window text colour
    bool operator==(const CharFormatSpec&) const = default;
};

struct ParagraphFormatSpec {
    int alignment = 0; // 0 left, 1 centred, 2 right
    int leftTwips = 0, rightTwips = 0;
    int firstLineTwips = 0; // where the first line starts, from the left indent (negative: hanging)
    std::vector<int> tabTwips;
    // What printing does with the paragraph: start a page before it, keep it
    // on the page of the one after it, number the pages again from it, or
    // leave its space blank for paper with a printed letterhead.
    bool pageBreakBefore = false;
    bool keepWithNext = false;
    bool restartPageNumbers = false;
    bool letterhead = false;
    bool operator==(const ParagraphFormatSpec&) const = default;
};

// The Liberation family that stands in for a face the templates name, or the
// face itself.
std::string ScreenFontFamily(const std::string& face);

// The text is laid out as on a device of kLayoutDotsPerInch, whatever the
// screen: fonts, page width, indents and tab stops all in its pixels. The
// view shows that layout and a printer draws it scaled to its own
// resolution, so the screen and the paper break lines at the same words.
inline constexpr int kLayoutDotsPerInch = 96;

// The device the layout is made for. Needs a running QGuiApplication.
QPaintDevice& LayoutDevice();

class RichTextDocument {
  public:
    RichTextDocument();
    ~RichTextDocument();
    RichTextDocument(const RichTextDocument&) = delete;
    RichTextDocument& operator=(const RichTextDocument&) = delete;

    // Length in the control's positions.
    std::int64_t length() const;
    // The text of [start, end).
    std::string text(std::int64_t start, std::int64_t end) const;
    std::string text() const { return text(0, length()); }

    // Replaces [start, end) by text ("\r\n" ends a paragraph, "\t" a tab,
    // "\v" a line break) in the character format given.
    void replace(std::int64_t start, std::int64_t end, const std::string& text,
                 const CharFormatSpec& format);
    void setCharFormat(std::int64_t start, std::int64_t end, const CharFormatSpec& format);
    // The paragraphs that [start, end) touches.
    void setParagraphFormat(std::int64_t start, std::int64_t end,
                            const ParagraphFormatSpec& format);
    CharFormatSpec charFormatAt(std::int64_t position) const;
    ParagraphFormatSpec paragraphFormatAt(std::int64_t position) const;
    void clear(); // not while redrawing is hidden

    // Undo of the user's edits; off, the document keeps no undo history.
    void setUndoEnabled(bool enabled);
    void clearUndoHistory();

    bool modified() const;
    void setModified(bool modified);

    // Hidden redrawing: the changes made from beginHiddenRedraw to the
    // matching endHiddenRedraw are one edit; nothing is laid out or drawn
    // anew, nor are cursor places worked out, until its end. Pairs nest. A
    // pair that changed nothing leaves the modified flag as it was.
    void beginHiddenRedraw();
    void endHiddenRedraw();

    // RTF of the whole text: fonts, colours, paragraph and character formats,
    // tabs, line breaks; text escaped.
    std::string toRtf() const;

    // An independent copy of the text and its formats, for printing and
    // export, which change their copy and never the document itself.
    std::unique_ptr<RichTextDocument> copy() const;

    QTextDocument& document() { return *doc_; }
    const QTextDocument& document() const { return *doc_; }

    // Positions both ways (QTextDocument counts a paragraph mark as one).
    int toDocumentPosition(std::int64_t controlPosition) const;
    std::int64_t toControlPosition(int documentPosition) const;

  private:
    std::unique_ptr<QTextDocument> doc_;
    std::unique_ptr<QTextCursor> hiddenRedraw_; // holds the open edit
    int hiddenRedrawDepth_ = 0;
    bool modifiedBeforeHiddenRedraw_ = false;
    std::uint64_t edits_ = 0, editsBeforeHiddenRedraw_ = 0; // replace and format calls
};

// Hidden redrawing for as long as it lives.
class HiddenRedraw {
  public:
    explicit HiddenRedraw(RichTextDocument& d) : d_(d) { d_.beginHiddenRedraw(); }
    ~HiddenRedraw() { d_.endHiddenRedraw(); }
    HiddenRedraw(const HiddenRedraw&) = delete;
    HiddenRedraw& operator=(const HiddenRedraw&) = delete;

  private:
    RichTextDocument& d_;
};

} // namespace lawcrate
