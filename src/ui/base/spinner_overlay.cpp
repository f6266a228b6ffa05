#include "ui/base/spinner_overlay.h"
#include <QPainter>

namespace ui {

SpinnerOverlay::SpinnerOverlay(QWidget* host) : ModalOverlay(host, false)
{
    m_turn.setStartValue(0);
    m_turn.setEndValue(360);
    m_turn.setDuration(1000);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_turn.start();
}

void SpinnerOverlay::paintEvent(QPaintEvent* event)
{
    ModalOverlay::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = 36;
    const QRectF box((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    QPen pen(QColor::fromRgba(0xFF0078D4), 4);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const int start = -m_turn.currentValue().toInt() * 16;
    p.drawArc(box, start, 270 * 16);
}

} // namespace ui
