#include "ui/shared/style/focus_mark.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QTabBar>
#include <QWidget>

namespace ui {

namespace {

constexpr char kWantsProperty[] = "qvFocusMark";
constexpr qreal kRingWidth = 2;

FocusMark*& instanceSlot()
{
    static FocusMark* mark = nullptr;
    return mark;
}

// Drawn over the control it marks, as its topmost child, so whatever the control paints (a style
// sheet's fill, an image, a scroll area's viewport) lies beneath it; it takes no input.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("focusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FocusMark::paintRing(p, rect());
    }
};

bool insidePopup(const QWidget* widget)
{
    const QWidget* window = widget->window();
    return window && (window->windowFlags() & Qt::Popup) == Qt::Popup;
}

// The application's style without the focus box it would draw on a control that wears the ring,
// so that a focused control shows one mark, not two (a style sheet's controls draw theirs through
// it too). An item view keeps the box of its current item: the ring marks the view, the box the
// item inside it.
class RingOnlyStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_FrameFocusRect && widget && !qobject_cast<const QAbstractItemView*>(widget)
            && FocusMark::wantsFocusMark(widget))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

FocusMark::FocusMark() : QObject(qApp)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusMark::focusChanged);
}

void FocusMark::install()
{
    if (instanceSlot() || !qApp)
        return;
    instanceSlot() = new FocusMark;
    if (!dynamic_cast<RingOnlyStyle*>(QApplication::style()))
        QApplication::setStyle(new RingOnlyStyle(QApplication::style()->name()));
    connect(instanceSlot(), &QObject::destroyed, [] { instanceSlot() = nullptr; });
    instanceSlot()->focusChanged(nullptr, QApplication::focusWidget());
}

bool FocusMark::keyboardInUse()
{
    return instanceSlot() && instanceSlot()->m_keyboard;
}

QWidget* FocusMark::markedWidget()
{
    FocusMark* mark = instanceSlot();
    return mark && mark->m_ring && mark->m_ring->isVisible() ? mark->m_target.data() : nullptr;
}

void FocusMark::markFocused(QWidget* widget)
{
    FocusMark* mark = instanceSlot();
    if (!mark || !widget)
        return;
    mark->m_keyboard = true;
    if (widget != QApplication::focusWidget())
        return; // ringed as its window takes the keyboard; the control that has it now stays as it is
    if (mark->m_target != widget)
        mark->focusChanged(nullptr, widget);
    mark->showRing(true);
}

void FocusMark::setWantsFocusMark(QWidget* widget, bool wants)
{
    if (widget)
        widget->setProperty(kWantsProperty, wants);
}

bool FocusMark::wantsFocusMark(const QWidget* widget)
{
    if (!widget)
        return false;
    const QVariant asked = widget->property(kWantsProperty);
    if (asked.isValid())
        return asked.toBool();
    // Menus show their own highlight; a control the Tab key never reaches is no control here.
    if (insidePopup(widget) || !(widget->focusPolicy() & Qt::TabFocus))
        return false;
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return !combo->isEditable();
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QAbstractSlider*>(widget)
        || qobject_cast<const QTabBar*>(widget) || qobject_cast<const QAbstractItemView*>(widget);
}

QColor FocusMark::color()
{
    return QColor(Qt::white);
}

void FocusMark::paintRing(QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color(), kRingWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = kRingWidth / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), 2, 2);
    painter.restore();
}

void FocusMark::focusChanged(QWidget*, QWidget* now)
{
    detach();
    if (wantsFocusMark(now))
        attach(now);
}

void FocusMark::attach(QWidget* widget)
{
    m_target = widget;
    m_ring = new FocusRing(widget);
    showRing(m_keyboard);
}

void FocusMark::detach()
{
    if (m_ring) {
        m_ring->hide();
        m_ring->deleteLater();
    }
    m_ring = nullptr;
    m_target = nullptr;
}

void FocusMark::showRing(bool shown)
{
    if (!m_ring)
        return;
    if (shown) {
        m_ring->raise();
        m_ring->show();
    } else {
        m_ring->hide();
    }
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!m_keyboard) {
            m_keyboard = true;
            showRing(true);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        if (m_keyboard) {
            m_keyboard = false;
            showRing(false);
        }
        break;
    case QEvent::Resize:
        if (watched == m_target && m_ring)
            m_ring->setGeometry(m_target->rect());
        break;
    case QEvent::ChildAdded:
        // A child made later would lie over the ring.
        if (watched == m_target && m_ring && m_ring->isVisible())
            m_ring->raise();
        break;
    default: break;
    }
    return false;
}

} // namespace ui
