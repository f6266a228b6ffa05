/*
 * Dims its parent and holds back input, with setShown switching the layer and its focus trap
 * together.
 */
#include "ui/pages/main/home_mask.h"
#include "ui/base/focus_trap.h"
#include <QEvent>
#include <QPainter>

namespace ui {

HomeMask::HomeMask(QWidget* parent) : QWidget(parent), m_trap(new FocusTrap(this))
{
    setObjectName(QStringLiteral("homeMask"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

HomeMask::~HomeMask() { m_trap->abandon(); }

void HomeMask::setShown(bool shown)
{
    if (shown) {
        // The size is taken afresh at every showing, as the parent may have been resized while the
        // mask was hidden.
        if (parentWidget())
            setGeometry(parentWidget()->rect());
        show();
        // Siblings created after the mask would otherwise lie above it.
        raise();
        m_trap->setActive(true);
    } else {
        m_trap->setActive(false);
        hide();
    }
}

void HomeMask::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // fromRgba keeps the alpha byte, 0x4D or 77 of 255, which the plain QColor(QRgb) constructor
    // would drop, giving solid black.
    p.fillRect(rect(), QColor::fromRgba(kColor));
}

bool HomeMask::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        // Swallowed: nothing under the mask hears of it.
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace ui
