#pragma once
#include "core/edit/edit_project_logic.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace ui {

class PopupMenu;
class CustomPopupMenuItem;

// The editing screen's right-click menus and its zoom menu on the shared popup menu. A menu is
// built when it opens from the node and the logic's state at that moment; an entry is white when
// it applies to the node and grey when it does not, and a grey entry still acts when chosen.
// Actions look their node up again by id, so a menu left open while the project changed acts on
// what is there (or on nothing).
class EditProjectMenus {
public:
    // `owner`: the widget the menus belong to (they close when it goes). `unit`: logical pixels of
    // one design unit. `localeCode`: the window's language, read when a menu opens.
    EditProjectMenus(QWidget* owner, std::weak_ptr<edit::EditProjectLogic> logic, std::function<double()> unit,
                     std::function<QString()> localeCode);

    // The canvas element menu: Pin to top, Pin to bottom, Copy, Cut, Delete.
    PopupMenu* openCanvasElementMenu(qint64 id, QPoint globalPos);
    // The canvas page menu (a container's body: `containerId`, else 0): Paste.
    PopupMenu* openCanvasPageMenu(qint64 containerId, QPoint globalPos);
    // The tree menu of a row: the page menu (Copy page, Move, Rename, Delete) or the element
    // menu (Pin to top, Pin to bottom, Move, Rename, Delete).
    PopupMenu* openTreeMenu(qint64 id, QPoint globalPos);
    // The Move submenu beside its entry: Up, Down.
    PopupMenu* openMoveSubmenu(qint64 id, CustomPopupMenuItem* entry, PopupMenu* parent);
    // The zoom menu 3 pixels below the zoom box.
    PopupMenu* openZoomMenu(QWidget* zoomBox);

    // The menu open now, if any (the newest of a chain).
    PopupMenu* openMenu() const;

    struct Entry {
        QString key; // a text key, shown translated
        bool applies = true;
        std::function<void()> action;
        bool divider = false;
        bool submenu = false; // shows the arrow and leaves the menu open
        QString objectName;
    };

private:
    PopupMenu* newMenu(int maxWidthUnits);
    CustomPopupMenuItem* addEntry(PopupMenu* menu, const Entry& entry, double heightUnits = 0, int widthUnits = 112);
    void addEntries(PopupMenu* menu, const std::vector<Entry>& entries, double heightUnits = 0);
    std::vector<Entry> pinEntries(qint64 id);
    QString tr(const QString& key) const;
    double unit() const { return m_unit ? m_unit() : 1.0; }

    QPointer<QWidget> m_owner;
    std::weak_ptr<edit::EditProjectLogic> m_logic;
    std::function<double()> m_unit;
    std::function<QString()> m_locale;
    QPointer<PopupMenu> m_open;
    QPointer<PopupMenu> m_openSub;
};

} // namespace ui
