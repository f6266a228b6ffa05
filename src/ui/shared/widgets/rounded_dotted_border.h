#pragma once
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace ui {

// The four corner radii, clockwise from the top-left.
struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;
};

struct BorderSides {
    bool top = true;
    bool left = true;
    bool right = true;
    bool bottom = true;
};

// What a per-side border draws. Radii above 15 are drawn as 15.
struct DottedBorderSpec {
    static constexpr double kMaxRadius = 15.0;

    QColor color;
    double width = 1;
    bool dashed = false;
    CornerRadii radii;
    BorderSides sides;

    DottedBorderSpec clamped() const;
};

// Draws a border side by side (top, right, bottom, left), each its own path so each starts its
// own dash pattern, the lines centred on the box's edges. A side owns the corner at its end: the
// corner is rounded only when both of its sides are drawn, a square corner is closed by running
// the line half a width past it.
class DottedBorderPainter {
public:
    static QList<QPainterPath> sidePaths(const QRectF& box, const DottedBorderSpec& spec);
    static QPainterPath clipPath(const QRectF& box, const CornerRadii& radii);
    static void paint(QPainter& painter, const QRectF& box, const DottedBorderSpec& spec);
};

// A child clipped to a rounded rectangle, with the border painted beneath it on the sides that
// are set, solid or dashed (5 on, 2 off).
class RoundedDottedBorder : public QWidget {
    Q_OBJECT
public:
    RoundedDottedBorder(QWidget* child, DottedBorderSpec spec, QWidget* parent = nullptr);

    const DottedBorderSpec& spec() const { return m_spec; }
    void setSpec(DottedBorderSpec spec);
    QWidget* child() const { return m_child; }
    // The child's box, on whose edges the lines are centred.
    QRectF childBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateClip();

    QPointer<QWidget> m_child;
    DottedBorderSpec m_spec;
};

} // namespace ui
