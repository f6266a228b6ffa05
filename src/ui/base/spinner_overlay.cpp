/*
 * Draws a turning arc, and under it an optional line of text, on top of the modal overlay's
 * dimming. A looping animation holds the angle, and each of its steps asks for a repaint, in which
 * the arc is drawn at the current value.
 */
#include "ui/base/spinner_overlay.h"
#include <QPainter>
#include <algorithm>

namespace ui {

SpinnerOverlay::SpinnerOverlay(QWidget* host) : ModalOverlay(host, false)
{
    m_turn.setStartValue(0);
    m_turn.setEndValue(360);
    // One turn a second without end; 0 and 360 are the same angle, so the restart doesn't jump.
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
    setAccessibleName(text); // drawn by hand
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
    // drawArc counts sixteenths of a degree, counterclockwise from three o'clock, so the minus
    // turns it clockwise: at 90 the start is -1440, six o'clock. The arc spans 270 degrees.
    const int start = -m_turn.currentValue().toInt() * 16;
    p.drawArc(box, start, 270 * 16);
    if (m_text.isEmpty())
        return;
    // On a plate of its own, so it reads over whatever the dimmed window shows beneath.
    const QFontMetrics metrics = p.fontMetrics();
    const int line = metrics.height();
    const int padX = line, padY = line / 3;
    // With a line height of 15 in a 400-pixel window, text wraps at 340 and its plate is 30 wider,
    // 370 at that width.
    const QRect text = metrics.boundingRect(QRect(0, 0, std::max(1, width() - 4 * padX), 4 * line),
                                            Qt::AlignHCenter | Qt::TextWordWrap, m_text);
    const QRectF plate((width() - text.width()) / 2.0 - padX, box.bottom() + line / 2.0, text.width() + 2 * padX,
                       text.height() + 2 * padY);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xE61D2126));
    p.drawRoundedRect(plate, plate.height() / 2, plate.height() / 2);
    p.setPen(Qt::white);
    p.drawText(plate.adjusted(padX, padY, -padX, -padY), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, m_text);
}

} // namespace ui
