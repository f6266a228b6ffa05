#include "ui/pages/command/command_overlay_view.h"
#include "ui/base/focus_trap.h"
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

namespace {

bool takesTabFocus(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isVisible() && w->isEnabled();
}

} // namespace

CommandOverlayView::CommandOverlayView(QWidget* parent) : BaseViewState(parent), m_trap(new FocusTrap(this)) {}

// The trap lets go before the widgets go: the keyboard goes back to what had it before the overlay
// opened (a row of the table, the button that opened it), and no focus move of the teardown is
// pulled back in.
CommandOverlayView::~CommandOverlayView() { m_trap->setActive(false); }

void CommandOverlayView::showEvent(QShowEvent* event)
{
    BaseViewState::showEvent(event);
    // The button that opened the overlay keeps the keyboard no longer.
    m_trap->setActive(true);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (m_initialFocus && m_initialFocus->isEnabled())
        m_initialFocus->setFocus(Qt::OtherFocusReason);
}

void CommandOverlayView::keyPressEvent(QKeyEvent* event)
{
    // What the overlay's controls leave unhandled ends here, never on the page beneath.
    event->accept();
    if (event->key() != Qt::Key_Escape)
        return;
    auto* frame = findChild<CommandOverlayFrame*>();
    QPushButton* cancel = frame ? frame->cancelButton() : nullptr;
    if (cancel && cancel->isVisible() && cancel->isEnabled())
        cancel->click(); // may end this overlay
}

bool CommandOverlayView::focusNextPrevChild(bool next)
{
    // Round the overlay's own controls, the last to the first; the page beneath lies outside.
    QWidget* start = window()->focusWidget();
    if (!start || (start != this && !isAncestorOf(start)))
        start = this;
    QWidget* w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w != this && isAncestorOf(w) && takesTabFocus(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w && w != start);
    return true;
}

} // namespace ui
