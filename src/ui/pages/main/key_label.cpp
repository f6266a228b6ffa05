/*
 * Shows the translation of a stored key, and runs every change of key, language or blank handling
 * through showText, so the text and the minimum width stay in step.
 */
#include "ui/pages/main/key_label.h"
#include "core/i18n/language_text.h"
#include <QEvent>

namespace ui {

KeyLabel::KeyLabel(QString key, const TextStyle& style, QWidget* parent) : QLabel(parent), m_key(std::move(key))
{
    style.applyTo(this);
    // Markup characters in a text are shown as they are, not detected as rich text.
    setTextFormat(Qt::PlainText);
    showText();
}

void KeyLabel::setKey(QString key)
{
    m_key = std::move(key);
    showText();
}

void KeyLabel::setKeepsTrailingBlanks(bool keep)
{
    m_keepTrailingBlanks = keep;
    showText();
}

void KeyLabel::showText()
{
    setText(i18n::LanguageText::translate(m_key));
    if (m_keepTrailingBlanks) {
        const QMargins m = contentsMargins();
        // The advance counts trailing blanks, and the margins are added because they lie inside
        // the widget's width.
        setMinimumWidth(fontMetrics().horizontalAdvance(text()) + m.left() + m.right());
    }
}

void KeyLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        showText();
}

} // namespace ui
