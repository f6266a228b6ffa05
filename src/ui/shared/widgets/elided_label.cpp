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
    return {fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height() + 2};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_color);
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, width());
    p.drawText(rect(), int(m_alignment), shown);
    const QString tip = shown == m_text ? QString() : m_text;
    if (toolTip() != tip)
        setToolTip(tip);
}

} // namespace ui
