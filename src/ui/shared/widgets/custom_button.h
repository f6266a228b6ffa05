#pragma once
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ui {

// A tap area around a child: transparent, the hovered colour while the mouse is over it, the
// pressed colour (at opacity 0.786, winning over hover) while a press is held. At least 46 x 32
// where the parent leaves room; the child is centred and every press in the box reaches it.
class CustomButton : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kDefaultColor = 0xFF0BC375;
    static constexpr double kPressedOpacity = 0.786;

    explicit CustomButton(QWidget* child = nullptr, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    void setChild(QWidget* child);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    void setHovered(QColor color) { m_hoveredColor = color; update(); }
    void setPressed(QColor color) { m_pressedColor = color; update(); }

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressedFlag; }
    // The colour the box is filled with now.
    QColor currentColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> m_child;
    std::function<void()> m_onTap;
    QColor m_hoveredColor = QColor::fromRgba(kDefaultColor);
    QColor m_pressedColor = QColor::fromRgba(kDefaultColor);
    bool m_hovered = false;
    bool m_pressedFlag = false;
};

} // namespace ui
