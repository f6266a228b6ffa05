#include "ui/base/dialog_keyboard.h"
#include "ui/shared/style/focus_mark.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace ui {

namespace {

bool usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled(); }

// A control given the keyboard by the dialog itself wears the mark at once, however the dialog
// was opened: the user sees where Enter and Space go.
void giveMarked(QWidget* w)
{
    w->setFocus(Qt::OtherFocusReason);
    FocusMark::markFocused(w);
}

} // namespace

QAbstractButton* defaultButtonIn(const QWidget* area)
{
    if (!area)
        return nullptr;
    for (QPushButton* b : area->findChildren<QPushButton*>())
        if (b->isDefault() && usable(b))
            return b;
    return nullptr;
}

DialogKeyboard::DialogKeyboard(QWidget* area, Button primary, std::function<void()> onEscape)
    : QObject(area), m_area(area), m_primary(std::move(primary)), m_onEscape(std::move(onEscape))
{
    area->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &DialogKeyboard::focusLeft);
}

void DialogKeyboard::detach()
{
    disconnect(qApp, nullptr, this, nullptr);
    if (m_area)
        m_area->removeEventFilter(this);
    m_area = nullptr;
}

QAbstractButton* DialogKeyboard::primary() const
{
    QAbstractButton* b = m_primary ? m_primary() : defaultButtonIn(m_area);
    return usable(b) ? b : nullptr;
}

void DialogKeyboard::focusInitial(QWidget* preferred)
{
    if (!m_area)
        return;
    if (usable(preferred)) {
        if (auto* field = qobject_cast<CustomEditView*>(preferred->parentWidget()); field && field->input() == preferred)
            field->takeFocus();
        else
            giveMarked(preferred);
        return;
    }
    if (CustomEditView* field = CustomEditView::firstIn(m_area)) {
        field->takeFocus();
        return;
    }
    if (QAbstractButton* b = primary())
        giveMarked(b);
}

bool DialogKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_area || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier)
        return pressEnter();
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && m_onEscape) {
        auto onEscape = m_onEscape; // may end the area, and this with it
        onEscape();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool DialogKeyboard::pressEnter()
{
    QWidget* focused = m_area ? m_area->window()->focusWidget() : nullptr;
    auto* button = qobject_cast<QAbstractButton*>(focused);
    if (!button || !m_area->isAncestorOf(button) || !usable(button))
        button = primary();
    if (!button)
        return false;
    button->click(); // may end the area, and this with it
    return true;
}

// Where the focus goes when a control inside gives it up to nothing, asked for once the move has
// ended: a control that goes away gives its focus up while it is being taken apart.
void DialogKeyboard::focusLeft(QWidget* old, QWidget* now)
{
    if (now || !old || !m_area || m_restQueued || !m_area->isAncestorOf(old))
        return;
    m_restQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_restQueued = false;
        restOnPrimary();
    });
}

void DialogKeyboard::restOnPrimary()
{
    if (!m_area || !m_area->isVisible())
        return;
    // A window that was only left for another keeps its focus widget for its return.
    QWidget* window = m_area->window();
    if (window->focusWidget() || QApplication::focusWidget())
        return;
    if (QAbstractButton* b = primary())
        giveMarked(b);
}

} // namespace ui
