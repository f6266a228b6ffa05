#include "ui/shared/widgets/text_key.h"
#include "core/i18n/language_text.h"
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace ui {

namespace {

// Rides on the widget and answers its LanguageChange: the window sends it to every widget with
// the window's language current, so the look-up finds the new texts.
class TextKeyFollower : public QObject {
public:
    TextKeyFollower(QWidget* widget, const QString& key) : QObject(widget), m_key(key)
    {
        setObjectName(QStringLiteral("textKeyFollower"));
        widget->installEventFilter(this);
    }
    void setKey(const QString& key) { m_key = key; }
    void show(QObject* widget) const { widget->setProperty("text", i18n::LanguageText::translate(m_key)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::LanguageChange)
            show(watched);
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_key;
};

} // namespace

void showTextKey(QWidget* widget, const QString& key)
{
    if (!widget)
        return;
    auto* follower = widget->findChild<TextKeyFollower*>(QStringLiteral("textKeyFollower"), Qt::FindDirectChildrenOnly);
    if (follower)
        follower->setKey(key);
    else
        follower = new TextKeyFollower(widget, key);
    follower->show(widget);
}

} // namespace ui
