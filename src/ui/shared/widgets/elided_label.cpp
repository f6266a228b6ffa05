/*
 * Paints one line of text itself, shortening it at paint time to the width it was really given.
 * The size hints tell the layout how much to offer, and the width mode decides whether the text
 * counts in them. Because only painting knows whether the text was cut, the tool tip of the
 * cut-only mode is kept up to date there.
 */
#include "ui/shared/widgets/elided_label.h"
#include "ui/shared/style/global_theme_mixin.h"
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
    // Drawn by hand: the accessible name says what it shows.
    setAccessibleName(text);
    if (m_toolTip == ToolTip::always)
        setToolTip(text);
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

void ElidedLabel::setTextStyle(const TextStyle& style)
{
    setFont(style.font(font()));
    m_color = style.color;
    updateGeometry();
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ElidedLabel::setWidthMode(Width mode)
{
    m_width = mode;
    updateGeometry();
}

void ElidedLabel::setToolTipMode(ToolTip mode)
{
    m_toolTip = mode;
    // A cut text's tip is set as it is drawn.
    setToolTip(mode == ToolTip::always ? m_text : QString());
    update();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    // Fill mode asks for no width beyond the margins, so a long text cannot push its neighbours
    // aside.
    if (m_width == Width::fill)
        return {m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom()};
    return {fontMetrics().horizontalAdvance(m_text) + 2 + m.left() + m.right(),
            fontMetrics().height() + 2 + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    // No text width in either mode, which lets a layout shrink the label below its hint.
    return {m.left() + m.right(), fontMetrics().height() + m.top() + m.bottom()};
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_color);
    const QRect box = contentsRect();
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, box.width());
    p.drawText(box, int(m_alignment), shown);
    if (m_toolTip == ToolTip::whenCut) {
        const QString tip = shown == m_text ? QString() : m_text;
        // Sets the tip only when it differs, so repeated paints cause no needless tool tip
        // changes.
        if (toolTip() != tip)
            setToolTip(tip);
    }
}

} // namespace ui
