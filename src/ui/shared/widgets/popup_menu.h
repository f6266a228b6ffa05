#pragma once
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QScrollArea;

namespace ui {

// A floating menu panel of CustomPopupMenuItems. It never blocks: opening returns at once, and
// the menu closes on a choice, on a click outside it, on Escape, or when the widget that opened
// it goes; then it deletes itself. A sub-menu opened from an entry closes its whole chain when
// one of its own entries is chosen. The panel is always placed inside the screen's available area
// (a menu taller than that scrolls), and a sub-menu inside the window it belongs to where it fits.
//
// From the keyboard: Up and Down move the highlight from entry to entry, passing the grey ones
// by and going round at the ends, Home and End go to the first and the last; Enter, Return or
// Space choose the highlighted entry, Right opens its sub-menu, Left closes a sub-menu, Escape
// closes the menu. A menu opened while the keyboard is in use starts on its first entry.
class PopupMenu : public QWidget {
    Q_OBJECT
public:
    // `owner` is the widget the menu belongs to (its window becomes the menu's parent).
    explicit PopupMenu(QWidget* owner);
    ~PopupMenu() override;

    void setBackgroundColor(const QColor& color);
    void setCornerRadius(qreal radius);
    // A line round the panel (none by default); the content margins keep the entries off it.
    void setBorderColor(const QColor& color, qreal width = 1);
    // Widest the panel may be, in logical pixels; 0 for no limit.
    void setMaximumMenuWidth(int width);
    void setContentMargins(int left, int top, int right, int bottom);

    // An entry with `content` (made transparent for the mouse) and `action`. Choosing it first
    // closes the menu chain (unless closeOnTap is false, as for an entry that opens a sub-menu),
    // then runs the action.
    CustomPopupMenuItem* addItem(QWidget* content, std::function<void()> action, bool closeOnTap = true);
    // A line between entries.
    QWidget* addDivider(const QColor& color = QColor(0xFF52555D), int thickness = 1);
    // Any other content, added as it is.
    void addWidget(QWidget* widget);

    // Opens with the top-left at `globalPos`, moved back inside the screen.
    void popupAt(const QPoint& globalPos);
    // Opens below `anchor`, left edges aligned (right edges when `alignRight`), `gap` pixels lower;
    // above it instead when the screen has no room below for the whole menu and more above. A
    // menu taller than the room on its side (or than its maximum height) scrolls.
    void popupBelow(const QWidget* anchor, int gap = 0, bool alignRight = false);
    // Opens beside `entry` as its sub-menu, `gap` pixels off: to the right, or to the left when
    // there is no room in the window (or on the screen).
    void popupBeside(CustomPopupMenuItem* entry, PopupMenu* parentMenu, int gap = 0);

    PopupMenu* parentMenu() const { return m_parentMenu; }
    // The highlighted entry (the keyboard's or the pointer's), or null.
    CustomPopupMenuItem* currentItem() const { return m_current; }
    void setCurrentItem(CustomPopupMenuItem* item);
    // Closes this menu and every menu it was opened from.
    void closeChain();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Opens at `globalTopLeft`, at most `maxHeight` tall when it is given (and never taller than
    // the menu's maximum height).
    void openAt(const QPoint& globalTopLeft, const QRect& avoid = {}, int maxHeight = 0);
    // The menu's size as its entries ask for it, within its maximum size.
    QSize wantedSize();
    // Where a menu of `size` opening at `globalPos` may lie: the screen's available area, or,
    // `withinWindow`, its owner's window on the screen where the menu fits in it.
    QRect areaFor(const QPoint& globalPos, const QSize& size, bool withinWindow) const;
    // The entries the keyboard stops at, in order.
    std::vector<CustomPopupMenuItem*> applicableItems() const;
    // The next applicable entry after the current one (before it when `step` is negative).
    void moveCurrent(int step);

    QPointer<QWidget> m_owner;
    QPointer<PopupMenu> m_parentMenu;
    QWidget* m_body;
    QScrollArea* m_scroll;
    std::vector<QPointer<CustomPopupMenuItem>> m_items;
    QPointer<CustomPopupMenuItem> m_current;
    QColor m_background{0xFF323743};
    qreal m_radius = 4;
    QColor m_border;
    qreal m_borderWidth = 0;
    int m_maxWidth = 0;
    bool m_closedSignalled = false;
};

} // namespace ui
