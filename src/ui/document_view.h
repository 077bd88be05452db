#pragma once
// The document's text in the main window: read-only behind the interview
// and in the full-screen preview, freely editable in the editor. In the
// preview an answer leads back to its question and a legal term to its
// definition; what lies under the pointer is decided by PreviewLinkAt.

#include <QTextEdit>

#include "app/preview_links.h"
#include "document/document_streams.h"

namespace lawcrate {

class DocumentText;

class DocumentView : public QTextEdit {
    Q_OBJECT
  public:
    explicit DocumentView(QWidget* parent = nullptr);

    // Shows text (none: an empty page). The view never owns the text.
    void showText(DocumentText* text);
    void setMode(ApplicationMode mode);
    // Lines break where they will on the page: the text is as wide as the
    // page between its margins (twips; none given: an inch each side).
    void setPageMargins(int leftTwips, int rightTwips);
    ApplicationMode mode() const { return mode_; }

    // The context menus' commands: in the editor, and in the preview.
    void setContextActions(QList<QAction*> editor, QList<QAction*> preview);

    // The link at a point of the viewport; none in other modes than the preview.
    PreviewLink linkAt(const QPoint& viewportPoint) const;

  signals:
    void questionClicked(const lawcrate::CcsiEntryField* field, std::uint16_t instance);
    void termClicked(std::uint32_t dictionaryEntry, const QPoint& globalPosition);
    void typedInPreview();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void centrePage();
    DocumentText* text_ = nullptr;
    ApplicationMode mode_ = ApplicationMode::MainScreen;
    QTextDocument* empty_;
    QList<QAction*> editorActions_, previewActions_;
};

} // namespace lawcrate
