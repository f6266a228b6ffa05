#pragma once
#include <QLabel>
#include <QMouseEvent>
#include <functional>

namespace ui {

// A text label that acts when clicked, like the control it names (a tick box's caption, a link).
class TapLabel : public QLabel {
public:
    TapLabel(const QString& text, std::function<void()> onTap, QWidget* parent)
        : QLabel(text, parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace ui
