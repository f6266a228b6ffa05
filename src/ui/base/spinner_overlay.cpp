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

void SpinnerOverlay::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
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
    if (m_text.isEmpty())
        return;
    p.setPen(Qt::white);
    const int line = p.fontMetrics().height();
    const QRectF below(0, box.bottom() + line, width(), 2 * line);
    p.drawText(below, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_text);
}

} // namespace ui
