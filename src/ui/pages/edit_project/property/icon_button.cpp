/*
 * Draws one image centred in a fixed box and calls the given callback when a left press is
 * followed by a left release inside that box.
 */
#include "ui/pages/edit_project/property/icon_button.h"
#include "ui/shared/widgets/asset_image.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

IconButton::IconButton(QSize box, QSize iconSize, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_iconSize(iconSize), m_onTap(std::move(onTap))
{
    setFixedSize(box);
    setCursor(Qt::PointingHandCursor);
}

void IconButton::setIcon(const QString& assetPath)
{
    // Setting the same path again costs neither a pixmap lookup nor a repaint.
    if (assetPath == m_icon)
        return;
    m_icon = assetPath;
    m_pixmap = assetPixmap(assetPath, m_iconSize, devicePixelRatioF());
    update();
}

void IconButton::paintEvent(QPaintEvent*)
{
    if (m_pixmap.isNull())
        return;
    QPainter p(this);
    // Logical size, not pixels: a 20-unit image in a 30-unit box starts at 5 on a screen of any
    // pixel ratio.
    const QSizeF s = m_pixmap.deviceIndependentSize();
    p.drawPixmap(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), m_pixmap);
}

void IconButton::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void IconButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Reset before the callback, which may delete this button.
    m_pressed = false;
    if (tap && m_onTap)
        m_onTap(); // may rebuild the panel: nothing of this widget is used after it
}

} // namespace ui
