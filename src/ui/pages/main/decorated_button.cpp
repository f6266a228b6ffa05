/*
 * Paints a button from a box decoration and a translated text, with a translucent white layer
 * between them for feedback. The enter and leave events keep the hover flag, the base class keeps
 * the pressed state, and painting reads both.
 */
#include "ui/pages/main/decorated_button.h"
#include "core/i18n/language_text.h"
#include <QEvent>
#include <QPainter>

namespace ui {

DecoratedTextButton::DecoratedTextButton(QString textKey, BoxDecoration decoration, TextStyle style, QSize size,
                                         QWidget* parent)
    : QAbstractButton(parent), m_key(std::move(textKey)), m_decoration(decoration), m_style(style), m_size(size)
{
    setText(i18n::LanguageText::translate(m_key));
    setFont(m_style.font(font()));
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus); // a click leaves the focus where it is
}

void DecoratedTextButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // The key is kept beside the shown text, so that the text can be looked up again in the new
    // language.
    if (event->type() == QEvent::LanguageChange)
        setText(i18n::LanguageText::translate(m_key));
}

void DecoratedTextButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DecoratedTextButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DecoratedTextButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_decoration.paint(p, QRectF(rect()));
    if (m_hovered || isDown()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // White at alpha 40 of 255 (about 16%) while pressed, 20 (about 8%) while only hovered. It
        // goes on before the text, which therefore keeps its own colour.
        p.setBrush(QColor(255, 255, 255, isDown() ? 40 : 20));
        p.drawRoundedRect(QRectF(rect()), m_decoration.radius, m_decoration.radius);
    }
    p.setFont(font());
    p.setPen(m_style.color);
    p.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace ui
