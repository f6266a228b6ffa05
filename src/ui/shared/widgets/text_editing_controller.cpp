#include "ui/shared/widgets/text_editing_controller.h"
#include <QFocusEvent>
#include <QWidget>
#include <algorithm>

namespace ui {

TextEditingController::TextEditingController(const QString& text, QObject* parent)
    : QObject(parent), m_text(text), m_cursor(int(text.size()))
{
}

void TextEditingController::setText(const QString& text, int cursor)
{
    const bool changed = text != m_text;
    m_text = text;
    if (changed)
        emit textChanged(m_text);
    setCursor(cursor < 0 ? int(m_text.size()) : cursor);
}

void TextEditingController::setCursor(int position)
{
    position = std::clamp(position, 0, int(m_text.size()));
    if (position == m_cursor)
        return;
    m_cursor = position;
    emit cursorChanged(m_cursor);
}

FocusNode::FocusNode(QObject* parent) : QObject(parent) {}

void FocusNode::attach(QWidget* widget)
{
    if (m_widget)
        m_widget->removeEventFilter(this);
    m_widget = widget;
    if (widget)
        widget->installEventFilter(this);
    setFocused(widget && widget->hasFocus());
}

void FocusNode::requestFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

void FocusNode::unfocus()
{
    if (m_widget && m_widget->hasFocus())
        m_widget->clearFocus();
}

bool FocusNode::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget) {
        if (event->type() == QEvent::FocusIn) {
            setFocused(true);
        } else if (event->type() == QEvent::FocusOut) {
            // Another window or a popup taking over the keyboard ends no editing: the field
            // still holds the focus within its window. Nor does its window being hidden or torn
            // down, when the owners of the commit may be half gone.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            const QWidget* win = m_widget->window();
            const bool windowGoing = win && !win->isVisible();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !windowGoing)
                setFocused(false);
        }
    }
    return QObject::eventFilter(watched, event);
}

void FocusNode::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit focusChanged(focused);
}

} // namespace ui
