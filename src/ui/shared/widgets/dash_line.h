#pragma once
#include <QPen>
#include <QWidget>

namespace ui {

// A white dashed line, 1 px wide, 5 drawn and 2 skipped, along the top edge of the width it is
// given, starting with a drawn stretch at the left.
class DashLine : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDash = 5.0;
    static constexpr double kGap = 2.0;

    explicit DashLine(QWidget* parent = nullptr);

    // The pen of a dashed stroke of width `width` with the 5 / 2 pattern in logical pixels.
    static QPen dashedPen(const QColor& color, double width);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ui
