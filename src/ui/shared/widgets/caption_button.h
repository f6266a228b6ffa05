#pragma once
#include <QColor>
#include <QWidget>
#include <functional>

namespace ui {

// One of the title bar's minimise, maximise, restore and close buttons, drawn with the usual
// caption glyphs.
class CaptionButton : public QWidget {
    Q_OBJECT
public:
    enum class Glyph { Minimize, Maximize, Restore, Close };

    CaptionButton(Glyph glyph, std::function<void()> action, QWidget* parent = nullptr);

    Glyph glyph() const { return m_glyph; }
    void setGlyph(Glyph glyph);
    void click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Glyph m_glyph;
    std::function<void()> m_action;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace ui
