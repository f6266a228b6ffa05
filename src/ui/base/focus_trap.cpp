#include "ui/base/focus_trap.h"
#include <QApplication>
#include <QKeyEvent>
#include <vector>

namespace ui {

namespace {
// Active traps, oldest first.
std::vector<QPointer<FocusTrap>>& activeTraps()
{
    static std::vector<QPointer<FocusTrap>> traps;
    return traps;
}
} // namespace

FocusTrap::FocusTrap(QWidget* area) : QObject(area), m_area(area)
{
    connect(qApp, &QApplication::focusChanged, this, &FocusTrap::focusChanged);
}

FocusTrap::~FocusTrap() { release(); }

bool FocusTrap::holds(const QWidget* widget) const
{
    return m_area && widget && (widget == m_area || m_area->isAncestorOf(widget));
}

bool FocusTrap::isTopmostIn(const QWidget* window) const
{
    const auto& traps = activeTraps();
    for (auto it = traps.rbegin(); it != traps.rend(); ++it) {
        if (!*it || !(*it)->m_area || (*it)->m_area->window() != window)
            continue;
        return it->data() == this;
    }
    return false;
}

void FocusTrap::setActive(bool active)
{
    if (active == m_active || !m_area)
        return;
    if (!active) {
        release();
        return;
    }
    m_active = true;
    QWidget* focused = QApplication::focusWidget();
    m_previous = focused && focused->window() == m_area->window() && !holds(focused) ? focused : nullptr;
    auto& traps = activeTraps();
    std::erase_if(traps, [](const QPointer<FocusTrap>& t) { return t.isNull(); });
    traps.emplace_back(this);
    qApp->installEventFilter(this);
    if (!m_area->focusPolicy())
        m_area->setFocusPolicy(Qt::StrongFocus);
    if (!holds(QApplication::focusWidget()))
        m_area->setFocus(Qt::OtherFocusReason);
}

void FocusTrap::release()
{
    if (!m_active)
        return;
    m_active = false;
    qApp->removeEventFilter(this);
    auto& traps = activeTraps();
    const QWidget* window = m_area ? m_area->window() : nullptr;
    const bool wasTopmost = window && isTopmostIn(window);
    // A trap opened over this one that would return the focus into this area returns it to
    // where this one would have.
    for (auto& t : traps) {
        if (t && t != this && t->m_active && (!t->m_previous || holds(t->m_previous)))
            t->m_previous = m_previous;
    }
    std::erase_if(traps, [this](const QPointer<FocusTrap>& t) { return t.isNull() || t == this; });
    if (wasTopmost && m_previous && m_previous->isVisible() && m_previous->isEnabled()
        && holds(QApplication::focusWidget()))
        m_previous->setFocus(Qt::OtherFocusReason);
    else if (wasTopmost && m_area && holds(QApplication::focusWidget()))
        m_area->clearFocus();
    m_previous = nullptr;
}

void FocusTrap::focusChanged(QWidget*, QWidget* now)
{
    if (!m_active || !m_area || !now || holds(now))
        return;
    if (now->window() != m_area->window() || !isTopmostIn(now->window()))
        return;
    if (m_area->isVisible())
        m_area->setFocus(Qt::OtherFocusReason);
}

bool FocusTrap::eventFilter(QObject* watched, QEvent* event)
{
    // A shortcut of the window would act on what lies under the area: the key goes to the
    // focused widget as an ordinary key press instead.
    if (m_active && event->type() == QEvent::ShortcutOverride && m_area) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == m_area->window() && isTopmostIn(m_area->window())) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
