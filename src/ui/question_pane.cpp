/*
 * Turns Windows-1252 text with dictionary link ranges into escaped HTML in a word-wrapped label.
 * It keeps a plain copy for screen readers and a term list whose index is each link's href. A
 * click on a link, or activateLink, looks the index up in that list and emits termClicked with a
 * screen position.
 */
#include "ui/question_pane.h"

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "platform/encoding.h"
#include "ui/cp1252_text.h"

namespace lawcrate {

namespace {

QString asHtml(const QString& plain) {
    // Escapes first so the text's own angle brackets and ampersands stay literal, then turns
    // newlines into breaks.
    return plain.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

QuestionPane::QuestionPane(QWidget* parent) : QScrollArea(parent) {
    label_ = new QLabel;
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setTextFormat(Qt::RichText);
    label_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label_->setContentsMargins(2, 2, 2, 2);
    setWidget(label_);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // The href is the term's index as text, so it is parsed back and range-checked before use.
    connect(label_, &QLabel::linkActivated, this, [this](const QString& href) {
        const int k = href.toInt();
        if (k >= 0 && static_cast<std::size_t>(k) < terms_.size())
            emit termClicked(terms_[k], QCursor::pos());
    });
}

void QuestionPane::showText(const ShownText& text, bool large) {
    terms_.clear();
    QString html, plain;
    std::size_t at = 0;
    for (const DictionaryLink& link : text.links) {
        // Links come in order and within the text; anything else is skipped.
        if (link.start < at || link.start + link.length > text.text.size()) continue;
        // For text "A will is" and a link at 2 with length 4, before is "A ", term is "will", its
        // href is "0" and at moves to 6.
        const QString before = fromCp1252(text.text.substr(at, link.start - at));
        const QString term = fromCp1252(text.text.substr(link.start, link.length));
        html += asHtml(before) +
                QStringLiteral("<a href=\"%1\" style=\"color:#007f00; text-decoration:underline\">"
                               "%2</a>")
                    .arg(terms_.size())
                    .arg(asHtml(term));
        plain += before + term;
        terms_.push_back(fromCp1252(link.term));
        at = link.start + link.length;
    }
    // Whatever follows the last accepted link, or the whole text when no link was accepted.
    const QString rest = fromCp1252(text.text.substr(std::min(at, text.text.size())));
    html += asHtml(rest);
    plain += rest;
    plain_ = plain;
    QFont f = font();
    f.setPointSizeF(large ? 10.5 : 9.5);
    label_->setFont(f);
    label_->setText(html);
    label_->setAccessibleName(plain);
    setAccessibleName(plain);
}

void QuestionPane::showPlainText(const QString& text, bool large) {
    ShownText shown;
    // Goes through the same path with no links, so terms_ ends up empty and no link can be
    // activated.
    shown.text = utf8ToCp1252(text.toStdString());
    showText(shown, large);
}

void QuestionPane::activateLink(int k) {
    if (k < 0 || std::size_t(k) >= terms_.size()) return;
    // Places the definition at the link's bottom-left, because here there is no click point to
    // use.
    emit termClicked(terms_[k], label_->mapToGlobal(linkRect(k).bottomLeft()));
}

QString QuestionPane::plainText() const {
    return plain_;
}

QRect QuestionPane::linkRect(int k) const {
    // Lays the label's text out as the label does to find the link's place.
    QTextDocument doc;
    // The font, width and zero margin copy the label's, so the lines break as the label's do;
    // contentsRect leaves out the 2-pixel margins, which the final translation adds back.
    doc.setDefaultFont(label_->font());
    doc.setHtml(label_->text());
    doc.setTextWidth(label_->contentsRect().width());
    doc.setDocumentMargin(0);
    doc.size(); // lays the text out
    const QString anchor = QString::number(k);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // The first fragment carrying anchor k marks the link's start; the rectangle is a
            // fixed 12 pixels wide and one line high.
            if (frag.charFormat().anchorHref() != anchor) continue;
            const QTextLayout* layout = b.layout();
            const QTextLine line = layout->lineForTextPosition(frag.position() - b.position());
            if (!line.isValid()) return {};
            const qreal x = line.cursorToX(frag.position() - b.position());
            const QPointF origin = layout->position();
            const QRect r(int(origin.x() + x), int(origin.y() + line.y()), 12, int(line.height()));
            return r.translated(label_->contentsRect().topLeft());
        }
    // An empty rectangle means no link with that index was found.
    return {};
}

} // namespace lawcrate
