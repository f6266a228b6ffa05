/*
 * Turns a left press followed by a left release inside the widget into one call of the stored
 * callback.
 */
#include "ui/pages/upload/upload_tap_area.h"
#include <QMouseEvent>
#include <QVBoxLayout>

namespace ui {

UploadTapArea::UploadTapArea(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        // A child that accepted the press itself would keep it from reaching this widget.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(child);
    }
    setCursor(Qt::PointingHandCursor);
}

void UploadTapArea::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void UploadTapArea::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the callback, so one that runs a nested event loop finds no press pending.
    m_pressed = false;
    event->accept();
    if (tap && m_onTap)
        m_onTap();
}

} // namespace ui
