/*
 * Draws an arc of 100 degrees over a faint ring and turns it 30 degrees per tick; the timer starts
 * and stops with the show and hide events, so a hidden spinner does no work.
 */
#include "ui/pages/upload/upload_spinner.h"
#include <QPainter>

namespace ui {

UploadSpinner::UploadSpinner(int size, QWidget* parent) : QWidget(parent)
{
    setFixedSize(size, size);
    m_tick.setInterval(40);
    QObject::connect(&m_tick, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void UploadSpinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max(1.5, width() / 7.0);
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    p.setPen(QPen(QColor(255, 255, 255, 0x40), pen));
    p.drawEllipse(box);
    p.setPen(QPen(QColor::fromRgba(0xFF1E88E5), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree and counter-clockwise, so the minus sign makes
    // the growing angle turn the arc clockwise.
    p.drawArc(box, -m_angle * 16, 100 * 16);
}

void UploadSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_tick.start();
}

void UploadSpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_tick.stop();
}

} // namespace ui
