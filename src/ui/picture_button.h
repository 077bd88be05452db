#pragma once
// A button drawn from a picture: a vertical strip of state images (normal,
// pressed, hovered) with an optional hit mask whose opaque pixels are the
// part that answers the mouse. It tells its owner when the pointer enters or
// leaves that part, and when it is clicked.

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace lawcrate {

class PictureButton : public QWidget {
    Q_OBJECT
  public:
    enum class State { Normal = 0, Pressed = 1, Hovered = 2 };

    // strip and mask are SVG files; size is one state image's size.
    PictureButton(const QString& strip, const QString& mask, QSize size, QWidget* parent);

    State state() const { return state_; }
    bool isInside(const QPoint& point) const;
    // Back to the normal state; a pointer that was inside counts as gone.
    void reset();
    // As when the pointer comes over the button.
    void showHovered() { setState(State::Hovered); }

  signals:
    void entered();
    void left();
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void setState(State state);
    QPixmap strip_;
    QImage mask_;
    State state_ = State::Normal;
    bool pressed_ = false;
};

} // namespace lawcrate
