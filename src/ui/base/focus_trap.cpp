#include "ui/base/focus_trap.h"
#include "ui/shared/widgets/editing_screen_hooks.h"
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <algorithm>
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

void restFocusOutside(QWidget* area)
{
    if (!area)
        return;
    QWidget* window = area->window();
    QWidget* focused = window ? window->focusWidget() : nullptr;
    if (!focused || (focused != area && !area->isAncestorOf(focused)))
        return;
    if (EditingScreenHooks* editing = EditingScreenHooks::find(window))
        editing->focusCanvas();
    focused = window->focusWidget();
    if (!focused || focused == area || area->isAncestorOf(focused))
        window->setFocus(Qt::OtherFocusReason);
}

namespace {

bool takesTabFocus(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isVisible() && w->isEnabled();
}

} // namespace

bool moveFocusWithin(QWidget* area, bool next)
{
    QWidget* start = area->window()->focusWidget();
    if (!start || (start != area && !area->isAncestorOf(start)))
        start = area;
    QWidget* w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w != area && area->isAncestorOf(w) && takesTabFocus(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // A form that scrolls (a small screen) brings the control into view, as Tab does
            // everywhere else.
            for (QWidget* p = w->parentWidget(); p && p != area; p = p->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(p))
                    scroll->ensureWidgetVisible(w);
            return true;
        }
    } while (w && w != start);
    return true;
}

FocusTrap::FocusTrap(QWidget* area) : QObject(area), m_area(area)
{
    connect(qApp, &QApplication::focusChanged, this, &FocusTrap::focusChanged);
}

FocusTrap::~FocusTrap() { release(false); }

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
    // The window's own focus widget: the one that has the keyboard when the window is active.
    QWidget* focused = m_area->window()->focusWidget();
    m_previous = focused && !holds(focused) ? focused : nullptr;
    auto& traps = activeTraps();
    std::erase_if(traps, [](const QPointer<FocusTrap>& t) { return t.isNull(); });
    traps.emplace_back(this);
    qApp->installEventFilter(this);
    if (!m_area->focusPolicy())
        m_area->setFocusPolicy(Qt::StrongFocus);
    if (!holds(m_area->window()->focusWidget()))
        m_area->setFocus(Qt::OtherFocusReason);
}

void FocusTrap::release(bool restoreFocus)
{
    if (!m_active)
        return;
    m_active = false;
    qApp->removeEventFilter(this);
    auto& traps = activeTraps();
    const auto self = std::find(traps.begin(), traps.end(), this);
    if (restoreFocus && self != traps.end() && m_area) {
        // A trap opened over this one in the same window, which would return the focus into this
        // area, returns it to where this one would have.
        const QWidget* window = m_area->window();
        for (auto it = std::next(self); it != traps.end(); ++it) {
            FocusTrap* t = it->data();
            if (t && t->m_active && t->m_area && t->m_area->window() == window && (!t->m_previous || holds(t->m_previous)))
                t->m_previous = m_previous;
        }
    }
    const QWidget* window = restoreFocus && m_area ? m_area->window() : nullptr;
    const bool wasTopmost = window && isTopmostIn(window);
    std::erase_if(traps, [this](const QPointer<FocusTrap>& t) { return t.isNull() || t == this; });
    if (!restoreFocus) {
        m_previous = nullptr;
        return;
    }
    QWidget* focused = window ? window->focusWidget() : nullptr;
    if (wasTopmost && m_previous && m_previous->isVisible() && m_previous->isEnabled() && (!focused || holds(focused)))
        m_previous->setFocus(Qt::OtherFocusReason);
    else if (wasTopmost && m_area && holds(focused))
        restFocusOutside(m_area); // what had it has gone: the focus goes to no field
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
