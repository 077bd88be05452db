#pragma once
// What the main window shows when no document is open: a picture with four
// picture buttons (a new document, a saved one, the Document Advisor, the
// online pages) and a panel that explains the button under the pointer.

#include <QPixmap>
#include <QWidget>
#include <array>

namespace lawcrate {

class PictureButton;

class MainScreen : public QWidget {
    Q_OBJECT
  public:
    enum Button { NewDocument, OpenDocument, DocumentAdvisor, Online };

    explicit MainScreen(QWidget* parent = nullptr);

    PictureButton* button(Button b) const { return buttons_[b]; }
    const QString& hint() const { return hint_; }
    // Where the picture's top left corner stands in the current size.
    QPoint pictureOrigin() const;
    // Shows a button hovered with its hint, as the pointer over it would
    // (new, open, advisor, online).
    void pointAt(const QString& buttonName);

  signals:
    void newDocumentRequested();
    void openDocumentRequested();
    void documentAdvisorRequested();
    void onlineRequested();
    // After every paint; the first one is what start-up waits for.
    void painted();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void placeButtons();
    void trigger(Button b);
    void showHintOf(int b);
    std::array<PictureButton*, 4> buttons_{};
    std::array<QString, 4> hints_;
    int hinted_ = -1; // the button whose hint shows
    QString hint_;
    QPixmap picture_, banner_, bannerTile_, backgroundTile_;
};

} // namespace lawcrate
