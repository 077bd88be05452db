/*
 * Shows a DocumentText's QTextDocument, or an empty document of its own, in a QTextEdit whose
 * behaviour follows the application mode. setMode decides whether the text can be edited, whether
 * there is a caret, and whether the widget is enabled. setPageMargins fixes the line width to the
 * page's text width, and centrePage keeps that page centred whenever the wrap width or the view
 * size changes. In the preview, linkAt maps a viewport point through the layout and PreviewLinkAt,
 * and the mouse and key handlers turn what it finds into pointer shapes and signals.
 */
#include "ui/document_view.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <algorithm>

#include "document/document_text.h"
#include "richtext/rich_text_document.h"

namespace lawcrate {

// empty_ is parented to the view and is shown whenever no text is given, so the view never has a
// null document.
DocumentView::DocumentView(QWidget* parent) : QTextEdit(parent), empty_(new QTextDocument(this)) {
    setAccessibleName(QStringLiteral("Document"));
    setDocument(empty_);
    setReadOnly(true);
    viewport()->setMouseTracking(true);
    centrePage();
}

void DocumentView::showText(DocumentText* text) {
    text_ = text;
    QTextDocument* document = text ? &text->control().document() : empty_;
    // Every shown document, the empty one included, is laid out for LayoutDevice, so widths are
    // measured the same way whichever one is shown.
    document->documentLayout()->setPaintDevice(&LayoutDevice());
    setDocument(document);
}

void DocumentView::setMode(ApplicationMode mode) {
    mode_ = mode;
    const bool editor = mode == ApplicationMode::Editor;
    setReadOnly(!editor);
    // Read-only modes select nothing; the keys still scroll.
    setTextInteractionFlags(editor ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
    // MainScreen disables the view entirely.
    setEnabled(mode != ApplicationMode::MainScreen);
    // Only the editor has a caret; elsewhere nothing looks editable.
    setCursorWidth(editor ? 1 : 0);
    // Clears any link cursor left over from the preview.
    viewport()->unsetCursor();
    // Entering the editor puts the caret at the start and scrolls to the top.
    if (editor) {
        QTextCursor start(document());
        setTextCursor(start);
        verticalScrollBar()->setValue(0);
    }
}

void DocumentView::setPageMargins(int leftTwips, int rightTwips) {
    constexpr int kLetterWidthTwips = 12240;
    constexpr int kInch = 1440;
    const int left = leftTwips > 0 ? leftTwips : kInch;
    const int right = rightTwips > 0 ? rightTwips : kInch;
    // Margins of zero or less count as one inch, and the text is never narrower than an inch. For
    // example, margins of 1800 and 1800 leave 12240 - 3600 = 8640 twips, which is six inches, or 6
    // × kLayoutDotsPerInch.
    const int text = std::max(kInch, kLetterWidthTwips - left - right);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    setLineWrapColumnOrWidth(text * kLayoutDotsPerInch / kInch);
    centrePage();
}

// The page stands in the middle of a wide view, the text a little away from
// its left edge.
void DocumentView::centrePage() {
    constexpr int kLeftInset = 15, kTopInset = 5;
    int left = kLeftInset, right = 0;
    // Only a fixed wrap width can be centred, so other wrap modes keep the plain inset.
    if (lineWrapMode() == QTextEdit::FixedPixelWidth) {
        // The page includes the document margin on both sides. For example, with 1000 available
        // and a 600-wide page, left and right are both 200; a page wider than the view keeps left
        // at 15 and right at 0.
        const int available = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
        const int page =
            lineWrapColumnOrWidth() + 2 * static_cast<int>(document()->documentMargin());
        left = std::max(kLeftInset, (available - page) / 2);
        right = std::max(0, available - left - page);
    }
    setViewportMargins(left, kTopInset, right, 0);
}

void DocumentView::resizeEvent(QResizeEvent* event) {
    // The base class updates the width first, and centrePage then uses the new size.
    QTextEdit::resizeEvent(event);
    centrePage();
}

PreviewLink DocumentView::linkAt(const QPoint& viewportPoint) const {
    if (mode_ != ApplicationMode::Preview || !text_) return {};
    // The scroll positions shift viewport points into document coordinates.
    const QPointF inDocument(viewportPoint.x() + horizontalScrollBar()->value(),
                             viewportPoint.y() + verticalScrollBar()->value());
    // Only a point on a character counts, not the space past a line's end.
    const int position = document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
    if (position < 0) return {};
    // The layout's position is converted into the control's own numbering before PreviewLinkAt
    // looks it up.
    return PreviewLinkAt(*text_, text_->control().toControlPosition(position));
}

void DocumentView::mousePressEvent(QMouseEvent* event) {
    // Every press is swallowed behind the interview.
    if (mode_ == ApplicationMode::Interview) return;
    if (mode_ == ApplicationMode::Preview && event->button() == Qt::LeftButton) {
        const PreviewLink link = linkAt(event->position().toPoint());
        // A click on a link emits its signal and stops there. Any other click in the preview falls
        // through to QTextEdit.
        if (link.kind == PreviewLink::Kind::DictionaryTerm) {
            emit termClicked(link.dictionaryEntry, event->globalPosition().toPoint());
            return;
        }
        if (link.kind == PreviewLink::Kind::Question) {
            emit questionClicked(link.field, link.instance);
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

void DocumentView::mouseMoveEvent(QMouseEvent* event) {
    // The pointer shape shows what a click would do: a help cursor over a term, a hand over an
    // answer, and an arrow elsewhere.
    if (mode_ == ApplicationMode::Preview) {
        switch (linkAt(event->position().toPoint()).kind) {
        case PreviewLink::Kind::DictionaryTerm:
            viewport()->setCursor(Qt::WhatsThisCursor);
            break;
        case PreviewLink::Kind::Question:
            viewport()->setCursor(Qt::PointingHandCursor);
            break;
        case PreviewLink::Kind::None:
            viewport()->setCursor(Qt::ArrowCursor);
            break;
        }
    }
    QTextEdit::mouseMoveEvent(event);
}

void DocumentView::setContextActions(QList<QAction*> editor, QList<QAction*> preview) {
    editorActions_ = std::move(editor);
    previewActions_ = std::move(preview);
}

// Null entries in the lists are separators.
void DocumentView::contextMenuEvent(QContextMenuEvent* event) {
    // Only the editor and the preview have menus. Other modes get an empty list and no menu opens.
    const QList<QAction*>& actions = mode_ == ApplicationMode::Editor    ? editorActions_
                                     : mode_ == ApplicationMode::Preview ? previewActions_
                                                                         : QList<QAction*>();
    if (actions.isEmpty()) return;
    QMenu menu(this);
    menu.setAccessibleName(QStringLiteral("Context menu"));
    for (QAction* a : actions) {
        if (a)
            menu.addAction(a);
        else
            menu.addSeparator();
    }
    menu.exec(event->globalPos());
}

void DocumentView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Double-clicking selects a word only in the editor; in every other mode it does nothing.
    if (mode_ == ApplicationMode::Editor) QTextEdit::mouseDoubleClickEvent(event);
}

void DocumentView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The context menu at the caret, or at the top of the view without one.
        const QPoint at = mode_ == ApplicationMode::Editor ? cursorRect().center() : QPoint(20, 20);
        // The point is given in viewport coordinates, just as a mouse-made context event would be.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
        contextMenuEvent(&menu);
        return;
    }
    // A character typed into the preview (not a shortcut such as Ctrl+A).
    const bool shortcut =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mode_ == ApplicationMode::Preview && !shortcut && !event->text().isEmpty() &&
        event->text().at(0).isPrint()) {
        emit typedInPreview();
        return;
    }
    // Keys such as arrows and Page Down keep scrolling in the read-only modes.
    QTextEdit::keyPressEvent(event);
}

} // namespace lawcrate
