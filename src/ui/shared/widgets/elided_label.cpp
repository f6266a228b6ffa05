#include "ui/shared/widgets/elided_label.h"
#include <QPainter>

namespace ui {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QWidget(parent)
{
    setPixelSize(14);
    setText(text);
}

void ElidedLabel::setText(const QString& text)
{
    m_text = text;
    update();
}

void ElidedLabel::setColor(QColor color)
{
    m_color = color;
    update();
}

void ElidedLabel::setPixelSize(int px)
{
    QFont f = font();
    f.setPixelSize(px);
    setFont(f);
    updateGeometry();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_text) + 2 + m.left() + m.right(),
            fontMetrics().height() + 2 + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_color);
    const QRect box = contentsRect();
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, box.width());
    p.drawText(box, int(m_alignment), shown);
    const QString tip = shown == m_text ? QString() : m_text;
    if (toolTip() != tip)
        setToolTip(tip);
}

} // namespace ui
