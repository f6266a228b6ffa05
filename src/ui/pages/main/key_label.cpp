#include "ui/pages/main/key_label.h"
#include "core/i18n/language_text.h"
#include "ui/shared/widgets/asset_image.h"
#include <QEvent>

namespace ui {

KeyLabel::KeyLabel(QString key, const TextStyle& style, QWidget* parent) : QLabel(parent), m_key(std::move(key))
{
    style.applyTo(this);
    setTextFormat(Qt::PlainText);
    setText(i18n::LanguageText::translate(m_key));
}

void KeyLabel::setKey(QString key)
{
    m_key = std::move(key);
    setText(i18n::LanguageText::translate(m_key));
}

void KeyLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setText(i18n::LanguageText::translate(m_key));
}

QLabel* imageLabel(const QString& assetPath, QSize size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(size);
    const qreal dpr = parent ? parent->devicePixelRatioF() : 1.0;
    label->setPixmap(assetPixmap(assetPath, size, dpr));
    return label;
}

} // namespace ui
