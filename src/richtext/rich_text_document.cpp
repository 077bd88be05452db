#include "richtext/rich_text_document.h"

#include <QFont>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/encoding.h"
#include "richtext/qt_formats.h"

namespace lawcrate {

namespace {

QString fromCp1252(const std::string& text) {
    QString s = QString::fromUtf8(cp1252ToUtf8(text));
    s.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    // A lone CR or LF is a line break, one character, as "\v" is.
    s.replace(QChar('\r'), QChar::LineSeparator);
    s.replace(QChar('\n'), QChar::LineSeparator);
    s.replace(QChar('\v'), QChar::LineSeparator);
    return s;
}

std::string toCp1252(QString s) {
    s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    s.replace(QChar::LineSeparator, QChar('\v'));
    s.replace(QChar::ObjectReplacementCharacter, QChar(' '));
    return utf8ToCp1252(s.toUtf8().toStdString());
}

} // namespace

std::string ScreenFontFamily(const std::string& face) {
    static const std::map<std::string, std::string> liberation = {
        {"times new roman", "Liberation Serif"},
        {"arial", "Liberation Sans"},
        {"courier new", "Liberation Mono"}};
    std::string key;
    for (char c : face)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = liberation.find(key);
    return it == liberation.end() ? face : it->second;
}

QPaintDevice& LayoutDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kLayoutDotsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

RichTextDocument::RichTextDocument() : doc_(std::make_unique<QTextDocument>()) {
    // The faces templates name are drawn with their metric-compatible stand-ins.
    for (const char* face : {"Times New Roman", "Arial", "Courier New"})
        QFont::insertSubstitution(QString::fromLatin1(face),
                                  QString::fromStdString(ScreenFontFamily(face)));
    doc_->setUndoRedoEnabled(false);
    // Glyphs advance by their design widths, not by widths rounded to pixels.
    doc_->setUseDesignMetrics(true);
}

std::unique_ptr<RichTextDocument> RichTextDocument::copy() const {
    auto c = std::make_unique<RichTextDocument>();
    c->doc_.reset(doc_->clone());
    c->doc_->setUndoRedoEnabled(false);
    c->doc_->setUseDesignMetrics(true);
    c->doc_->setModified(false);
    return c;
}

RichTextDocument::~RichTextDocument() {
    if (hiddenRedraw_) hiddenRedraw_->endEditBlock();
}

void RichTextDocument::beginHiddenRedraw() {
    if (hiddenRedrawDepth_++ > 0) return;
    modifiedBeforeHiddenRedraw_ = doc_->isModified();
    editsBeforeHiddenRedraw_ = edits_;
    hiddenRedraw_ = std::make_unique<QTextCursor>(doc_.get());
    hiddenRedraw_->beginEditBlock();
}

void RichTextDocument::endHiddenRedraw() {
    if (hiddenRedrawDepth_ == 0 || --hiddenRedrawDepth_ > 0) return;
    hiddenRedraw_->endEditBlock(); // marks the document modified, edits or not
    hiddenRedraw_.reset();
    if (!modifiedBeforeHiddenRedraw_ && edits_ == editsBeforeHiddenRedraw_)
        doc_->setModified(false);
}

namespace {

// The document position offset control characters into block b: inside its
// paragraph mark (between the mark's two characters), or past the end, the
// mark's first character.
int at(const QTextBlock& b, std::int64_t offset) {
    const int textLength = b.length() - 1;
    return b.position() + static_cast<int>(std::min<std::int64_t>(offset, textLength));
}

} // namespace

std::int64_t RichTextDocument::toControlPosition(int documentPosition) const {
    const QTextBlock block = doc_->findBlock(documentPosition);
    return static_cast<std::int64_t>(documentPosition) +
           (block.isValid() ? block.blockNumber() : doc_->blockCount() - 1);
}

int RichTextDocument::toDocumentPosition(std::int64_t control) const {
    if (control <= 0) return 0;
    // The block holding control is the last one whose control start (its
    // position plus one per earlier paragraph mark) is not after control.
    // Its position is control less its number: guessed from the block at
    // the guess before, which closes in on it from both sides in a few steps.
    const int last = doc_->characterCount() - 1;
    std::int64_t guess = control;
    for (int step = 0; step < 8; ++step) {
        const QTextBlock b = doc_->findBlock(static_cast<int>(std::min<std::int64_t>(guess, last)));
        const std::int64_t start = static_cast<std::int64_t>(b.position()) + b.blockNumber();
        // The block's characters, then its paragraph mark's two.
        if (start <= control && (control < start + b.length() + 1 || !b.next().isValid()))
            return at(b, control - start);
        guess = control - b.blockNumber();
    }
    // Not settled: a search over the block numbers.
    int lo = 0, hi = doc_->blockCount() - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        const QTextBlock b = doc_->findBlockByNumber(mid);
        if (static_cast<std::int64_t>(b.position()) + mid <= control)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock b = doc_->findBlockByNumber(lo);
    return at(b, control - (static_cast<std::int64_t>(b.position()) + lo));
}

std::int64_t RichTextDocument::length() const {
    // The last block has no paragraph mark of its own.
    return static_cast<std::int64_t>(doc_->characterCount() - 1) + (doc_->blockCount() - 1);
}

std::string RichTextDocument::text(std::int64_t start, std::int64_t end) const {
    start = std::clamp<std::int64_t>(start, 0, length());
    end = std::clamp<std::int64_t>(end, start, length());
    QTextCursor c(doc_.get());
    const int from = toDocumentPosition(start);
    const int to = toDocumentPosition(end);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    std::string out = toCp1252(c.selectedText());
    // A range that starts or ends inside a paragraph mark holds half of it.
    if (start < end && toControlPosition(from) != start && !out.empty()) out.erase(0, 1);
    if (start < end && toControlPosition(to) != end) out.push_back('\r');
    return out;
}

void RichTextDocument::replace(std::int64_t start, std::int64_t end, const std::string& text,
                               const CharFormatSpec& format) {
    ++edits_;
    start = std::clamp<std::int64_t>(start, 0, length());
    end = std::clamp<std::int64_t>(end, start, length());
    const int from = toDocumentPosition(start), to = toDocumentPosition(end);
    // Paragraphs keep their own formats whatever marks the edit removes or
    // adds: the one holding the start keeps its format, the one holding the
    // end keeps its format, and a paragraph removed from its start leaves
    // its place to the next one.
    const QTextBlock startBlock = doc_->findBlock(from);
    const bool fromParagraphStart = startBlock.position() == from;
    const QTextBlockFormat before = startBlock.blockFormat();
    const QTextBlockFormat after = doc_->findBlock(to).blockFormat();
    const QString inserted = fromCp1252(text);
    QTextCursor c(doc_.get());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    const bool removesMarks = c.selectedText().contains(QChar::ParagraphSeparator);
    c.insertText(inserted, toQt(format));
    if (inserted.contains(QChar::ParagraphSeparator)) {
        c.setBlockFormat(after);
        QTextCursor first(doc_.get());
        first.setPosition(from);
        first.setBlockFormat(before);
    } else if (removesMarks) {
        c.setBlockFormat(fromParagraphStart ? after : before);
    }
}

void RichTextDocument::setCharFormat(std::int64_t start, std::int64_t end,
                                     const CharFormatSpec& format) {
    ++edits_;
    QTextCursor c(doc_.get());
    c.setPosition(toDocumentPosition(start));
    c.setPosition(toDocumentPosition(end), QTextCursor::KeepAnchor);
    c.setCharFormat(toQt(format));
}

void RichTextDocument::setParagraphFormat(std::int64_t start, std::int64_t end,
                                          const ParagraphFormatSpec& f) {
    ++edits_;
    // The paragraphs of [start, end): a range that ends just after a
    // paragraph mark does not reach into the next paragraph.
    QTextCursor c(doc_.get());
    c.setPosition(toDocumentPosition(start));
    c.setPosition(toDocumentPosition(std::max(start, end - 1)), QTextCursor::KeepAnchor);
    c.setBlockFormat(toQt(f));
}

CharFormatSpec RichTextDocument::charFormatAt(std::int64_t position) const {
    QTextCursor c(doc_.get());
    // The format of the character at position is the cursor's after it.
    c.setPosition(std::min(toDocumentPosition(position) + 1, doc_->characterCount() - 1));
    return fromQt(c.charFormat());
}

ParagraphFormatSpec RichTextDocument::paragraphFormatAt(std::int64_t position) const {
    return fromQt(doc_->findBlock(toDocumentPosition(position)).blockFormat());
}

void RichTextDocument::clear() {
    doc_->clear();
}

void RichTextDocument::setUndoEnabled(bool enabled) {
    doc_->setUndoRedoEnabled(enabled);
}

void RichTextDocument::clearUndoHistory() {
    doc_->clearUndoRedoStacks();
}

bool RichTextDocument::modified() const {
    return doc_->isModified();
}

void RichTextDocument::setModified(bool modified) {
    doc_->setModified(modified);
}

namespace {

void escapeInto(std::string& out, const QString& text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u >= 0x80) {
            const std::string cp = utf8ToCp1252(QString(ch).toUtf8().toStdString());
            char buf[24];
            if (cp.size() == 1 && cp != "?")
                std::snprintf(buf, sizeof buf, "\\'%02x", static_cast<unsigned char>(cp[0]));
            else
                std::snprintf(buf, sizeof buf, "\\u%d?",
                              static_cast<int>(static_cast<std::int16_t>(u)));
            out += buf;
        }
    }
}

} // namespace

std::string RichTextDocument::toRtf() const {
    std::vector<std::string> fonts;
    std::vector<std::uint32_t> colours;
    auto fontIndex = [&](const std::string& face) {
        auto it = std::find(fonts.begin(), fonts.end(), face);
        if (it != fonts.end()) return static_cast<int>(it - fonts.begin());
        fonts.push_back(face);
        return static_cast<int>(fonts.size() - 1);
    };
    auto colourIndex = [&](std::uint32_t c) {
        auto it = std::find(colours.begin(), colours.end(), c);
        if (it != colours.end()) return static_cast<int>(it - colours.begin()) + 1;
        colours.push_back(c);
        return static_cast<int>(colours.size());
    };
    std::string body;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const ParagraphFormatSpec p = fromQt(b.blockFormat());
        body += "\\pard";
        body += p.alignment == 1 ? "\\qc" : p.alignment == 2 ? "\\qr" : "\\ql";
        body += "\\li" + std::to_string(p.leftTwips) + "\\ri" + std::to_string(p.rightTwips) +
                "\\fi" + std::to_string(p.firstLineTwips);
        for (int t : p.tabTwips)
            body += "\\tx" + std::to_string(t);
        // The last two are words of our own, which other readers pass over.
        if (p.pageBreakBefore) body += "\\pagebb";
        if (p.keepWithNext) body += "\\keepn";
        if (p.restartPageNumbers) body += "\\lcpgnrestart";
        if (p.letterhead) body += "\\lcletterhead";
        body += " ";
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const CharFormatSpec f = fromQt(fragment.charFormat());
            body += "{\\plain\\f" + std::to_string(fontIndex(f.face)) + "\\fs" +
                    std::to_string(f.tenthsOfPoint / 5);
            if (f.bold) body += "\\b";
            if (f.italic) body += "\\i";
            if (f.underline) body += "\\ul";
            if (f.strikeOut) body += "\\strike";
            if (f.colour) body += "\\cf" + std::to_string(colourIndex(*f.colour));
            body += " ";
            escapeInto(body, fragment.text());
            body += "}";
        }
        body += "\\par\n"; // a word processor ends every paragraph, the last one too
    }
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        rtf += "{\\f" + std::to_string(i) + "\\fnil ";
        escapeInto(rtf, QString::fromUtf8(cp1252ToUtf8(fonts[i])));
        rtf += ";}";
    }
    rtf += "}{\\colortbl;";
    for (std::uint32_t c : colours)
        rtf += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
               "\\blue" + std::to_string((c >> 16) & 0xFF) + ";";
    rtf += "}\n" + body + "}\n";
    return rtf;
}

} // namespace lawcrate
