#include "ui/pages/command/command_overlay_view.h"
#include "ui/base/dialog_keyboard.h"
#include "ui/base/focus_trap.h"
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

CommandOverlayView::CommandOverlayView(QWidget* parent)
    : BaseViewState(parent)
    , m_trap(new FocusTrap(this))
    , m_keys(new DialogKeyboard(this, [this] { return primaryButton(); }, [this] { pressCancel(); }))
{
}

// The trap lets go before the widgets go: the keyboard goes back to what had it before the overlay
// opened (a row of the table, the button that opened it), and no focus move of the teardown is
// pulled back in.
CommandOverlayView::~CommandOverlayView()
{
    m_keys->detach();
    m_trap->setActive(false);
}

QAbstractButton* CommandOverlayView::primaryButton() const
{
    if (m_primary)
        return m_primary;
    auto* frame = findChild<CommandOverlayFrame*>();
    return frame ? frame->confirmButton() : nullptr;
}

void CommandOverlayView::pressCancel()
{
    auto* frame = findChild<CommandOverlayFrame*>();
    QPushButton* cancel = frame ? frame->cancelButton() : nullptr;
    if (cancel && cancel->isVisible() && cancel->isEnabled())
        cancel->click(); // may end this overlay
}

void CommandOverlayView::showEvent(QShowEvent* event)
{
    BaseViewState::showEvent(event);
    // The button that opened the overlay keeps the keyboard no longer.
    m_trap->setActive(true);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // What is typed at once goes into the form, whoever had the keyboard before.
    m_keys->focusInitial(m_initialFocus);
}

void CommandOverlayView::keyPressEvent(QKeyEvent* event)
{
    // What the overlay's controls leave unhandled ends here, never on the page beneath.
    event->accept();
}

bool CommandOverlayView::focusNextPrevChild(bool next) { return moveFocusWithin(this, next); }

} // namespace ui
