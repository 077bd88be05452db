/*
 * Shows description markup in a scrolling viewport. setMarkup parses the text into items, and
 * layOut places them against the viewport width with LayOutFormatted, measuring through the nested
 * Metrics. FoldSections then drops the closed sections to give shown_. Painting, the hit tests for
 * toggles and links, and the placing of the single Will Selector button all read segment positions
 * from shown_, shifted by the scroll bar value. A click on a heading's toggle flips that heading's
 * number in expanded_ and lays out again. Any change of width or of expanded_ needs a fresh layOut
 * before the rectangles are right.
 */
#include "ui/formatted_text_pane.h"

#include <map>

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>

#include "richtext/rich_text_document.h"
#include "ui/cp1252_text.h"

namespace lawcrate {

namespace {

// Headings and their toggle triangles are always painted in this colour, whatever colour the
// markup gives them.
constexpr QColor kHeadingBlue(0, 0, 128);

// Red is in the lowest byte, green in the next and blue in the third; the top byte is ignored. For
// example 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor colourOf(std::uint32_t rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

} // namespace

// Fonts of the pane's device, made once per style.
class FormattedTextPane::Metrics : public FormattedMetrics {
  public:
    // device_ is the pane itself, so its fonts and logical resolution decide every width, height
    // and descent the layout uses.
    explicit Metrics(QWidget* device) : device_(device) {}

    // Returns a reference into the cache, which stays valid as more fonts are added because
    // std::map never moves its elements. The key holds only face, size and the three flags, so
    // styles that differ only in colour, link or section share one font.
    const QFont& font(const MarkupStyle& s) const {
        const auto key = std::make_tuple(s.face, s.points, s.bold, s.italic, s.underline);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        // The faces descriptions name are drawn with their stand-ins.
        std::string face = s.face;
        // Only the comparison with courier ignores case, so "Courier" and "COURIER" both match;
        // any other face goes to ScreenFontFamily as written.
        for (char& c : face)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string family =
            face == "courier" ? std::string("Liberation Mono") : ScreenFontFamily(s.face);
        QFont f(QString::fromStdString(family));
        f.setPointSize(s.points);
        f.setBold(s.bold);
        f.setItalic(s.italic);
        f.setUnderline(s.underline);
        return fonts_.emplace(key, f).first->second;
    }
    double width(const MarkupStyle& style, std::string_view text) const override {
        return QFontMetricsF(font(style), device_).horizontalAdvance(fromCp1252(std::string(text)));
    }
    double lineHeight(const MarkupStyle& style) const override {
        return QFontMetricsF(font(style), device_).height();
    }
    // Screen units per typographic point: at 96 logical dots per inch this is 96 / 72, about 1.33.
    double unitsPerPoint() const override { return device_->logicalDpiX() / 72.0; }
    double descent(const MarkupStyle& style) const {
        return QFontMetricsF(font(style), device_).descent();
    }

  private:
    QWidget* device_;
    // Mutable so that the const measuring calls can fill the cache on first use.
    mutable std::map<std::tuple<std::string, int, bool, bool, bool>, QFont> fonts_;
};

FormattedTextPane::FormattedTextPane(QWidget* parent)
    : QAbstractScrollArea(parent), metrics_(std::make_unique<Metrics>(this)) {
    setAccessibleName(QStringLiteral("Description"));
    // Mouse tracking makes mouseMoveEvent arrive without a pressed button, which the cursor
    // changes over toggles and links need.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setSingleStep(16);
    button_ = new QPushButton(QStringLiteral("Will Selector..."), viewport());
    button_->setAccessibleName(QStringLiteral("Will Selector"));
    // The button stays hidden until a layout holds a button segment to place it on.
    button_->hide();
    connect(button_, &QPushButton::clicked, this, &FormattedTextPane::willSelectorRequested);
}

FormattedTextPane::~FormattedTextPane() = default;

// Folding belongs to one text: with new markup every section starts shut and the view goes back to
// the top.
void FormattedTextPane::setMarkup(const std::string& markup) {
    items_ = ParseMarkup(markup);
    expanded_.clear();
    verticalScrollBar()->setValue(0);
    layOut();
}

void FormattedTextPane::layOut() {
    FormattedPage page;
    page.width = viewport()->width();
    // The button is measured before layout so that the text can leave room for it where the markup
    // places it.
    page.buttonWidth = button_->sizeHint().width();
    page.buttonHeight = button_->sizeHint().height();
    full_ = LayOutFormatted(items_, page, *metrics_);
    shown_ = FoldSections(full_, expanded_);
    // The range is the laid-out height less one viewport. A 900-pixel layout in a 300-pixel
    // viewport scrolls from 0 to 600, and a layout shorter than the viewport does not scroll at
    // all.
    verticalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(shown_.height) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    // Hidden first, so a layout with no button segment, or with that segment folded away, leaves
    // the button hidden; if there are several button segments, the last one places it.
    button_->hide();
    for (const FormattedSegment& s : shown_.segments)
        if (s.button) {
            button_->setGeometry(segmentRect(s).toRect());
            button_->show();
        }
    viewport()->update();
}

// The rectangle is in viewport coordinates, so it moves with the scroll value. Text sits at the
// bottom of its line: a 14-pixel style on a 20-pixel line starts 6 pixels below the line's top. A
// button fills its whole line.
QRectF FormattedTextPane::segmentRect(const FormattedSegment& s) const {
    const FormattedLine& line = shown_.lines.at(s.line);
    const double top = line.y - verticalScrollBar()->value();
    if (s.button) return QRectF(s.x, top, s.width, line.height);
    const double height = metrics_->lineHeight(s.style);
    return QRectF(s.x, top + line.height - height, s.width, height);
}

// The square is as high as the heading's first shown segment and sits 2 pixels to its left. A
// heading with no shown segment gives an empty rectangle, which contains no point.
QRect FormattedTextPane::toggleRect(int heading) const {
    for (const FormattedSegment& s : shown_.segments)
        if (s.style.section == SectionMode::Heading && s.heading == heading) {
            const QRectF text = segmentRect(s);
            const double side = text.height();
            return QRectF(text.left() - side - 2, text.top(), side, side).toRect();
        }
    return {};
}

QRect FormattedTextPane::linkRect(const std::string& term) const {
    for (const FormattedSegment& s : shown_.segments)
        if (s.style.link && s.text == term) return segmentRect(s).toRect();
    return {};
}

void FormattedTextPane::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QColor text = palette().color(QPalette::Text);
    // Holds the headings already given a toggle, so a heading laid out over several segments gets
    // one triangle, beside its first segment.
    std::set<int> toggles;
    for (const FormattedSegment& s : shown_.segments) {
        if (s.button) continue;
        const QRectF r = segmentRect(s);
        // Segments wholly above or below the viewport are not drawn.
        if (r.bottom() < 0 || r.top() > viewport()->height()) continue;
        const bool heading = s.style.section == SectionMode::Heading;
        painter.setFont(metrics_->font(s.style));
        painter.setPen(heading ? kHeadingBlue : s.style.colour ? colourOf(*s.style.colour) : text);
        // Text is drawn on its baseline, which is the rectangle's bottom less the font's descent.
        painter.drawText(QPointF(r.left(), r.bottom() - metrics_->descent(s.style)),
                         fromCp1252(s.text));
        if (heading && toggles.insert(s.heading).second) {
            // The toggle: a triangle in a square as high as the heading,
            // pointing down when the section is open.
            const QRectF square = QRectF(toggleRect(s.heading));
            // The triangle fills the middle half of the square: a 20-pixel square leaves 5 pixels
            // on each side for a 10-pixel triangle.
            const QRectF t = square.adjusted(square.width() / 4, square.height() / 4,
                                             -square.width() / 4, -square.height() / 4);
            QPainterPath path;
            if (expanded_.count(s.heading)) {
                path.moveTo(t.topLeft());
                path.lineTo(t.topRight());
                path.lineTo(t.center().x(), t.bottom());
            } else {
                path.moveTo(t.topLeft());
                path.lineTo(t.right(), t.center().y());
                path.lineTo(t.bottomLeft());
            }
            path.closeSubpath();
            painter.fillPath(path, kHeadingBlue);
        }
    }
}

void FormattedTextPane::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Line breaks depend on the viewport width, so every resize lays the text out again.
    layOut();
}

void FormattedTextPane::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    Qt::CursorShape shape = Qt::ArrowCursor;
    // The hand shows over a toggle. Links are tested afterwards, so where a link and a toggle
    // overlap the link's cursor wins.
    for (int h = 0; h < shown_.headings; ++h)
        if (toggleRect(h).contains(p)) shape = Qt::PointingHandCursor;
    for (const FormattedSegment& s : shown_.segments)
        if (s.style.link && segmentRect(s).contains(p)) shape = Qt::WhatsThisCursor;
    viewport()->setCursor(shape);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void FormattedTextPane::mousePressEvent(QMouseEvent* event) {
    if (window()) window()->activateWindow();
    const QPoint p = event->position().toPoint();
    for (int h = 0; h < shown_.headings; ++h) {
        if (!toggleRect(h).contains(p)) continue;
        // insert fails when the heading is already open, and the heading is then removed, so one
        // click flips it either way.
        if (!expanded_.insert(h).second) expanded_.erase(h);
        // The heading's place in the whole layout is taken before layOut. Adding back the scroll
        // value turns viewport coordinates into layout coordinates. The heading stands above its
        // own section, so opening that section does not move it.
        const int headingTop = toggleRect(h).top() + verticalScrollBar()->value();
        layOut();
        // A section opening below the view scrolls up to its heading.
        if (expanded_.count(h) &&
            headingTop - verticalScrollBar()->value() > viewport()->height() / 2)
            verticalScrollBar()->setValue(headingTop - 20);
        return;
    }
    for (const FormattedSegment& s : shown_.segments)
        if (s.style.link && segmentRect(s).contains(p)) {
            // The global position lets the receiver place a definition pop-up by the click.
            emit linkActivated(fromCp1252(s.text), event->globalPosition().toPoint());
            return;
        }
    // Clicks on neither a toggle nor a link go on to the scroll area.
    QAbstractScrollArea::mousePressEvent(event);
}

} // namespace lawcrate
