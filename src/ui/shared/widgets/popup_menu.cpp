/*
 * Builds a popup panel whose entries lie in a scroll area, places it on the screen and steers it
 * by pointer and keyboard. The popup functions work out a position and pass it to openAt, which
 * fits the panel into the allowed area, shows it and fades it in. Pointer and keyboard share one
 * current entry, changed through setCurrentItem. Closing runs through close or closeChain, and
 * closed() is emitted once, from closeEvent or else from the destructor.
 */
#include "ui/shared/widgets/popup_menu.h"
#include "platform/ui/screen_area.h"
#include "ui/shared/style/focus_mark.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/thin_scroll_bar.h"
#include <QCloseEvent>
#include <algorithm>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ui {

namespace {
// Holds the entries. It asks for the entries' whole height, so a menu is as tall as its entries
// and scrolls only when the screen cuts it shorter.
class MenuScrollArea : public QScrollArea {
public:
    explicit MenuScrollArea(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("popupMenuScroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        applyThinScrollBarStyle(verticalScrollBar());
    }
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QSize(); }
    // A minimum height of 0 lets the layout squeeze the area below the height of its entries,
    // which is when it scrolls. The width keeps the entries' minimum, as there is no horizontal
    // scroll bar to reach a cut part.
    QSize minimumSizeHint() const override
    {
        return widget() ? QSize(widget()->minimumSizeHint().width(), 0) : QSize();
    }
};
} // namespace

PopupMenu::PopupMenu(QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_owner(owner)
{
    setObjectName(QStringLiteral("popupMenu"));
    // The menu goes away after a close, so code that keeps a pointer to it needs a guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 4, 0, 4);
    outer->setSpacing(0);
    auto* scroll = new MenuScrollArea(this);
    m_scroll = scroll;
    m_body = new QWidget(scroll);
    m_body->setObjectName(QStringLiteral("popupMenuBody"));
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    scroll->setWidget(m_body);
    // setWidget turns the body's background filling on, which would paint the window colour of the
    // application palette over the menu's own rounded background.
    m_body->setAutoFillBackground(false);
    outer->addWidget(scroll);
    // A menu outliving the widget it belongs to would act on something that is gone.
    if (owner)
        connect(owner, &QObject::destroyed, this, &QWidget::close);
}

// A menu destroyed without a close event, for example together with its parent window, still
// reports closed() here. The flag shared with closeEvent prevents a second signal.
PopupMenu::~PopupMenu()
{
    if (!m_closedSignalled) {
        m_closedSignalled = true;
        emit closed();
    }
}

void PopupMenu::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void PopupMenu::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void PopupMenu::setBorderColor(const QColor& color, qreal width)
{
    m_border = color;
    m_borderWidth = width;
    update();
}

void PopupMenu::setMaximumMenuWidth(int width)
{
    m_maxWidth = width;
    setMaximumWidth(width > 0 ? width : QWIDGETSIZE_MAX);
}

void PopupMenu::setContentMargins(int left, int top, int right, int bottom)
{
    layout()->setContentsMargins(left, top, right, bottom);
}

CustomPopupMenuItem* PopupMenu::addItem(QWidget* content, std::function<void()> action, bool closeOnTap)
{
    auto* item = new CustomPopupMenuItem(content, std::move(action), closeOnTap, m_body);
    if (closeOnTap)
        connect(item, &CustomPopupMenuItem::closeMenuRequested, this, &PopupMenu::closeChain);
    // The pointer's highlight and the keyboard's are one: the entry under the pointer is current.
    connect(item, &CustomPopupMenuItem::hoverChanged, this, [this, item](bool over) {
        // Only a leave from the entry that is still current clears the highlight. If the next
        // entry has already become current, a late leave from the old one changes nothing.
        if (over)
            setCurrentItem(item);
        else if (m_current == item)
            setCurrentItem(nullptr);
    });
    m_body->layout()->addWidget(item);
    // Guarded pointers: an entry deleted elsewhere turns null in the list, and applicableItems
    // skips it.
    m_items.emplace_back(item);
    return item;
}

QWidget* PopupMenu::addDivider(const QColor& color, int thickness)
{
    auto* line = new QWidget(m_body);
    line->setObjectName(QStringLiteral("popupMenuDivider"));
    line->setFixedHeight(qMax(1, thickness));
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, color);
    line->setPalette(pal);
    m_body->layout()->addWidget(line);
    return line;
}

// The widget joins the layout but not m_items, so the arrow keys pass it by.
void PopupMenu::addWidget(QWidget* widget)
{
    widget->setParent(m_body);
    m_body->layout()->addWidget(widget);
}

QRect PopupMenu::areaFor(const QPoint& globalPos, const QSize& size, bool withinWindow) const
{
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen && m_owner)
        screen = m_owner->screen();
    const QRect available = platform::availableArea(screen);
    // The application window the menu belongs to: a sub-menu's owner lies in its parent menu.
    const QWidget* window = m_owner ? m_owner->window() : nullptr;
    // Qt::Popup is made of several bits, one of them shared with ordinary windows, so the whole
    // pattern has to be compared. A plain test for a non-zero result would climb past the
    // application window too.
    while (window && (window->windowFlags() & Qt::Popup) == Qt::Popup)
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!withinWindow || !window || !window->isVisible())
        return available;
    // The part of the window that lies off the screen does not count. If what remains is too small
    // in either direction, the whole available area is used: a menu 400 high in a window 300 high
    // is placed by the screen.
    const QRect inWindow = QRect(window->mapToGlobal(QPoint(0, 0)), window->size()) & available;
    return inWindow.width() >= size.width() && inWindow.height() >= size.height() ? inWindow : available;
}

QSize PopupMenu::wantedSize()
{
    adjustSize();
    QSize size = sizeHint().boundedTo(maximumSize());
    if (m_maxWidth > 0)
        size.setWidth(qMin(size.width(), m_maxWidth));
    return size;
}

// A valid `avoid` marks a sub-menu: it selects the window as the preferred area and allows the
// flip to the left. A `maxHeight` of 0 means no extra limit.
void PopupMenu::openAt(const QPoint& globalTopLeft, const QRect& avoid, int maxHeight)
{
    QSize size = wantedSize();
    if (maxHeight > 0)
        size.setHeight(qMin(size.height(), maxHeight));
    // A sub-menu stays inside its window where it fits there; a menu at the pointer or below its
    // box may reach past the window, as drop-down lists do, but never past the screen.
    const QRect area = areaFor(globalTopLeft, size, avoid.isValid());
    QRect target(globalTopLeft, size);
    // A sub-menu that does not fit on the right of its entry opens on the left of it.
    if (avoid.isValid() && area.isValid() && target.right() > area.right())
        target.moveRight(avoid.left() - 1);
    target = platform::fitInto(target, area);
    setGeometry(target);
    // Set before show(), or the panel would flash at full opacity before the fade starts.
    setWindowOpacity(0.0);
    show();
    raise();
    // With no current entry a step of 1 lands on the first applicable one. When the mouse is in
    // use nothing is highlighted at the start.
    if (FocusMark::keyboardInUse())
        moveCurrent(1);
    auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(100);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void PopupMenu::popupAt(const QPoint& globalPos)
{
    openAt(globalPos);
}

void PopupMenu::popupBelow(const QWidget* anchor, int gap, bool alignRight)
{
    if (!anchor) {
        openAt(QCursor::pos());
        return;
    }
    // The size is needed before opening, both to align right edges and to choose the side.
    const QSize size = wantedSize();
    const QRect box(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    QPoint topLeft(box.left(), box.bottom() + 1 + gap);
    // QRect::right() is the last pixel inside, hence the 1. An anchor from 100 to 149 and a menu
    // 80 wide give 150 - 80 = 70, so both end at 149.
    if (alignRight)
        topLeft.setX(box.right() + 1 - size.width());
    const QRect area = areaFor(topLeft, size, false);
    // Rows free on each side. With an area from 0 to 1079, an anchor from 870 to 899 and a gap of
    // 4, below is 176 and above is 866. A menu 300 high then opens above at 870 - 4 - 300 = 566;
    // one 150 high stays below.
    const int below = area.bottom() - box.bottom() - gap;
    const int above = box.top() - gap - area.top();
    if (size.height() > below && above > below) {
        const int height = qMin(size.height(), above);
        openAt(QPoint(topLeft.x(), box.top() - gap - height), {}, height);
        return;
    }
    // At least 1, because openAt would take 0 as no limit.
    openAt(topLeft, {}, qMax(1, below));
}

void PopupMenu::popupBeside(CustomPopupMenuItem* entry, PopupMenu* parentMenu, int gap)
{
    m_parentMenu = parentMenu;
    if (!entry) {
        openAt(QCursor::pos());
        return;
    }
    const QRect entryRect(entry->mapToGlobal(QPoint(0, 0)), entry->size());
    // With a parent menu its whole panel is kept clear, not just the entry, while the top still
    // comes from the entry. A parent from 100 to 299 with a gap of 2 puts the sub-menu at 302.
    QRect avoid = entryRect;
    if (parentMenu)
        avoid = QRect(parentMenu->mapToGlobal(QPoint(0, 0)), parentMenu->size());
    openAt(QPoint(avoid.right() + 1 + gap, entryRect.top()), avoid.adjusted(0, 0, gap, 0));
}

void PopupMenu::closeChain()
{
    // Taken before close(), since a handler of closed() may delete this menu; after that call no
    // member is touched. The guarded pointer also covers a parent that goes away meanwhile.
    QPointer<PopupMenu> parent = m_parentMenu;
    close();
    if (parent)
        parent->closeChain();
}

std::vector<CustomPopupMenuItem*> PopupMenu::applicableItems() const
{
    std::vector<CustomPopupMenuItem*> items;
    // isVisibleTo asks whether the entry would show once the menu does, so hidden entries drop out
    // whether or not the menu is on screen yet.
    for (const auto& item : m_items)
        if (item && item->applies() && item->isVisibleTo(this))
            items.push_back(item);
    return items;
}

void PopupMenu::setCurrentItem(CustomPopupMenuItem* item)
{
    if (m_current == item)
        return;
    if (m_current)
        m_current->setHighlighted(false);
    m_current = item;
    if (item) {
        item->setHighlighted(true);
        m_scroll->ensureWidgetVisible(item, 0, 0);
    }
}

void PopupMenu::moveCurrent(int step)
{
    const auto items = applicableItems();
    if (items.empty())
        return;
    const int count = int(items.size());
    const auto at = std::find(items.begin(), items.end(), m_current.data());
    // Without a current entry, or with one that no longer applies, the search starts just outside
    // the list: -1 going down reaches 0, and count going up reaches the last.
    int index = at == items.end() ? (step > 0 ? -1 : count) : int(at - items.begin());
    // The added count is needed because % keeps the sign in C++. With 4 entries, a step of -1 from
    // 0 gives -1, then 3.
    index = ((index + step) % count + count) % count;
    setCurrentItem(items[std::size_t(index)]);
}

void PopupMenu::keyPressEvent(QKeyEvent* event)
{
    // Shift and the keypad flag are let through, as the keypad's Enter carries the latter. Other
    // combinations, such as those with Ctrl, are left to the base class.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    QPointer<CustomPopupMenuItem> current = m_current;
    switch (event->key()) {
    case Qt::Key_Down: moveCurrent(1); break;
    case Qt::Key_Up: moveCurrent(-1); break;
    case Qt::Key_Home:
        // Dropping the current entry first makes the step start outside the list, so it lands on
        // the first applicable entry; End does the same from the other side.
        setCurrentItem(nullptr);
        moveCurrent(1);
        break;
    case Qt::Key_End:
        setCurrentItem(nullptr);
        moveCurrent(-1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current)
            current->tap();
        break;
    case Qt::Key_Right:
        // An entry that opens a sub-menu is the one that keeps its menu open.
        if (current && !current->closesOnTap())
            current->tap();
        break;
    case Qt::Key_Left:
        if (m_parentMenu)
            close();
        break;
    // Closes this menu alone, so Escape in a sub-menu leaves its parent open.
    case Qt::Key_Escape: close(); break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: break; // the focus stays in the menu
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void PopupMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The pen is centred on the path, so half its width would fall outside the widget and be cut
    // off. A border 2 wide insets the path by 1.
    const qreal inset = m_border.isValid() ? m_borderWidth / 2 : 0;
    path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
    p.fillPath(path, m_background);
    if (m_border.isValid() && m_borderWidth > 0) {
        p.setPen(QPen(m_border, m_borderWidth));
        p.drawPath(path);
    }
}

void PopupMenu::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!m_closedSignalled) {
        // Set before the signal, so that a handler which deletes the menu does not cause a second
        // one from the destructor.
        m_closedSignalled = true;
        emit closed();
    }
}

} // namespace ui
