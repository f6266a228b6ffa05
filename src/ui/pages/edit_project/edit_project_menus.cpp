/*
 * Builds the popup menus for a canvas element, the canvas page, a tree node and the zoom box, and
 * shows them where the caller asks. An opener describes its choices as entries (text key, whether
 * it applies now, action), makes a shell with newMenu, and each entry that is not a divider
 * becomes a row in addEntry. Actions hold the logic weakly and nodes by id, so what they act on is
 * looked up when the entry is chosen, not when the menu opens. The menu shown last is kept in
 * m_open, and the submenu of Move apart from it in m_openSub.
 */
#include "ui/pages/edit_project/edit_project_menus.h"

#include "ui/pages/edit_project/screen_text.h"

#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_popup_menu_item.h"
#include "ui/shared/widgets/popup_menu.h"

#include <QHBoxLayout>
#include <QLabel>

namespace ui {

using edit::EditProjectLogic;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

constexpr QRgb kMenuBackground = 0xFF323743;
constexpr QRgb kMenuDivider = 0xFF52555D;
constexpr QRgb kGrey = 0xFF999999;
// Widths are in design units and become pixels only when multiplied by unit(): 112 units at a unit
// of 1.5 are 168 pixels.
constexpr int kMenuWidth = 112;
constexpr int kMoveMenuWidth = 92;
constexpr int kZoomMenuWidth = 80;

// An action on the node with `id`, in the window's language, when both are still there.
std::function<void()> onNode(std::weak_ptr<EditProjectLogic> weak, qint64 id,
                             std::function<void(EditProjectLogic&, const WidgetNodePtr&)> f)
{
    // Holds an id and a weak pointer because the menu can outlast both the node and the logic. If
    // either is gone by the time of the choice, the action does nothing.
    return [weak, id, f = std::move(f)] {
        auto logic = weak.lock();
        if (!logic)
            return;
        auto node = logic->findWidgetNodeWithId(id);
        if (!node)
            return;
        // Stays in place until `f` has returned, so text made during the action is in the window's
        // language. Without a context or a language, `f` still runs, with no scope set.
        std::optional<i18n::ScopedLanguage> scope;
        if (logic->context() && logic->context()->language())
            scope.emplace(logic->context()->language());
        f(*logic, node);
    };
}

} // namespace

// The unit and the locale are kept as functions, not values, so each menu is built with what they
// return at that moment.
EditProjectMenus::EditProjectMenus(QWidget* owner, std::weak_ptr<EditProjectLogic> logic, std::function<double()> unit,
                                   std::function<QString()> localeCode)
    : m_owner(owner), m_logic(std::move(logic)), m_unit(std::move(unit)), m_locale(std::move(localeCode))
{
}

QString EditProjectMenus::tr(const QString& key) const
{
    // Without a locale function the translation is left to the overload that takes the key alone.
    return m_locale ? i18n::LanguageText::translate(key, m_locale()) : i18n::LanguageText::translate(key);
}

PopupMenu* EditProjectMenus::openMenu() const
{
    // While a submenu is recorded it is reported before the tree menu it was opened from, which
    // stays recorded in m_open.
    if (m_openSub)
        return m_openSub;
    return m_open;
}

PopupMenu* EditProjectMenus::newMenu(int maxWidthUnits)
{
    auto* menu = new PopupMenu(m_owner);
    menu->setBackgroundColor(QColor::fromRgba(kMenuBackground));
    menu->setMaximumMenuWidth(qRound(maxWidthUnits * unit()));
    return menu;
}

// Makes one row: a label, and an arrow at the right when the entry opens a submenu. A positive
// `heightUnits` fixes the row's height and drops the vertical margins; otherwise the text's height
// plus 10 units above and below decides it. At a unit of 1.5, a height of 30 gives 45 pixels and
// the side margins are 24.
CustomPopupMenuItem* EditProjectMenus::addEntry(PopupMenu* menu, const Entry& e, double heightUnits, int widthUnits)
{
    const double u = unit();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    const int side = qRound(16 * u);
    const int vertical = heightUnits > 0 ? 0 : qRound(10 * u);
    row->setContentsMargins(side, vertical, side, vertical);
    row->setSpacing(0);
    auto* label = new QLabel(tr(e.key), content);
    label->setObjectName(QStringLiteral("menuEntryText"));
    // White when the entry applies to the node, grey when not (a grey entry still acts).
    applyPixelText(label, 10 * u, e.applies ? QColor(Qt::white) : QColor::fromRgba(kGrey));
    row->addWidget(label, 1);
    if (e.submenu) {
        auto* arrow = new QLabel(content);
        const int s = qRound(8 * u);
        arrow->setFixedSize(s, s);
        arrow->setPixmap(assetPixmap(QStringLiteral("assets/images/icon_arrow_right.png"), QSize(s, s),
                                     menu->devicePixelRatioF()));
        row->addWidget(arrow, 0, Qt::AlignVCenter);
    }
    content->setFixedWidth(qRound(widthUnits * u));
    if (heightUnits > 0)
        content->setFixedHeight(qRound(heightUnits * u));
    // The last argument is false for an entry with a submenu: its menu has to stay open, as the
    // submenu is placed beside it.
    auto* item = menu->addItem(content, e.action, !e.submenu);
    item->setObjectName(e.objectName);
    item->setApplies(e.applies);
    return item;
}

void EditProjectMenus::addEntries(PopupMenu* menu, const std::vector<Entry>& entries, double heightUnits)
{
    for (const auto& e : entries) {
        // A divider entry uses none of its other fields. Its line is at least one pixel thick: at
        // a unit of 0.4 the rounding alone would give 0.
        if (e.divider)
            menu->addDivider(QColor::fromRgba(kMenuDivider), std::max(1, qRound(unit())));
        else
            addEntry(menu, e, heightUnits);
    }
}

std::vector<EditProjectMenus::Entry> EditProjectMenus::pinEntries(qint64 id)
{
    // Whether the entries apply is settled here, once, as the menu is built. With the logic or the
    // node gone both come out grey, and their actions then find nothing to act on.
    auto logic = m_logic.lock();
    auto node = logic ? logic->findWidgetNodeWithId(id) : nullptr;
    const bool up = node && logic->checkUp(*node);
    const bool down = node && logic->checkDown(*node);
    // A grey pin entry still acts: it finds the node already there and changes nothing.
    return {
        {QStringLiteral("edit_project_secondary_tap_4"), up,
         onNode(m_logic, id, [](EditProjectLogic& l, const WidgetNodePtr& n) { l.pinToTop(*n); }), false, false,
         QStringLiteral("menuPinTop")},
        {QStringLiteral("edit_project_secondary_tap_5"), down,
         onNode(m_logic, id, [](EditProjectLogic& l, const WidgetNodePtr& n) { l.pinToBottom(*n); }), false, false,
         QStringLiteral("menuPinBottom")},
    };
}

PopupMenu* EditProjectMenus::openCanvasElementMenu(qint64 id, QPoint globalPos)
{
    // No early return for a missing node: the menu opens all the same, and each action looks for
    // the node itself.
    auto entries = pinEntries(id);
    Entry divider;
    divider.divider = true;
    entries.push_back(divider);
    entries.push_back({QStringLiteral("edit_project_page_property_6"), true,
                       onNode(m_logic, id, [](EditProjectLogic& l, const WidgetNodePtr& n) { l.menuCopyNode(n); }),
                       false, false, QStringLiteral("menuCopy")});
    entries.push_back({QStringLiteral("edit_project_page_property_7"), true,
                       onNode(m_logic, id, [](EditProjectLogic& l, const WidgetNodePtr& n) { l.menuCutNode(n); }),
                       false, false, QStringLiteral("menuCut")});
    entries.push_back({QStringLiteral("edit_project_page_property_8"), true,
                       onNode(m_logic, id, [](EditProjectLogic& l, const WidgetNodePtr& n) { l.menuDeleteNode(n); }),
                       false, false, QStringLiteral("menuDelete")});
    auto* menu = newMenu(kMenuWidth);
    menu->setObjectName(QStringLiteral("canvasElementMenu"));
    addEntries(menu, entries);
    menu->popupAt(globalPos);
    m_open = menu;
    return menu;
}

PopupMenu* EditProjectMenus::openCanvasPageMenu(qint64 containerId, QPoint globalPos)
{
    auto logic = m_logic.lock();
    // Decides only the colour of the entry. The action asks checkPaste again, since the clipboard
    // can change while the menu is open.
    const bool canPaste = logic && logic->checkPaste();
    std::weak_ptr<EditProjectLogic> weak = m_logic;
    Entry paste{QStringLiteral("edit_project_page_property_9"), canPaste,
                [weak, containerId] {
                    auto l = weak.lock();
                    if (!l || !l->checkPaste())
                        return; // nothing single on the clipboard: a grey Paste does nothing
                    std::optional<i18n::ScopedLanguage> scope;
                    if (l->context() && l->context()->language())
                        scope.emplace(l->context()->language());
                    // An id of 0 stands for the page and passes a null container on, which is why
                    // onNode, which needs a node, is not used here. A container that has gone
                    // since the menu opened ends the action, so that its paste does not land on
                    // the page instead.
                    auto container = containerId ? l->findWidgetNodeWithId(containerId) : nullptr;
                    if (containerId && !container)
                        return;
                    l->menuPaste(container); // not awaited: it re-checks after its file copies
                },
                false, false, QStringLiteral("menuPaste")};
    auto* menu = newMenu(kMenuWidth);
    menu->setObjectName(QStringLiteral("canvasPageMenu"));
    addEntries(menu, {paste});
    menu->popupAt(globalPos);
    m_open = menu;
    return menu;
}

PopupMenu* EditProjectMenus::openTreeMenu(qint64 id, QPoint globalPos)
{
    auto logic = m_logic.lock();
    auto node = logic ? logic->findWidgetNodeWithId(id) : nullptr;
    // Unlike the canvas menus, this one needs the node at once, as its type decides the first
    // entries; without it nothing opens and null is returned.
    if (!node)
        return nullptr;
    const bool isPage = node->type == WidgetType::page;
    std::vector<Entry> entries;
    if (isPage) {
        entries.push_back({QStringLiteral("edit_project_page_property_10"), true,
                           onNode(m_logic, id, [](EditProjectLogic& l, const WidgetNodePtr& n) { l.copyPage(n); }),
                           false, false, QStringLiteral("menuCopyPage")});
    } else {
        entries = pinEntries(id);
        Entry divider;
        divider.divider = true;
        entries.push_back(divider);
    }
    auto* menu = newMenu(kMenuWidth);
    menu->setObjectName(isPage ? QStringLiteral("treePageMenu") : QStringLiteral("treeElementMenu"));
    addEntries(menu, entries);
    // Move leaves its menu open and opens the submenu beside itself.
    auto moveEntry = std::make_shared<QPointer<CustomPopupMenuItem>>();
    // Becomes null once the menu is deleted, so the Move action can tell that there is nothing
    // left to open beside.
    QPointer<PopupMenu> menuGuard(menu);
    // The action needs the very item that addEntry makes from it, so it captures a shared holder
    // that is still empty here and is filled when addEntry returns. This is also why Move is added
    // by itself and not through addEntries, which does not hand its items back.
    Entry move{QStringLiteral("edit_project_secondary_tap_1"), true,
               [this, id, moveEntry, menuGuard] {
                   if (menuGuard && *moveEntry)
                       openMoveSubmenu(id, *moveEntry, menuGuard);
               },
               false, true, QStringLiteral("menuMove")};
    *moveEntry = addEntry(menu, move);
    // As with Paste, checkDeletePage is asked twice: here for the colour, and in the action for
    // the state at the time of the choice.
    addEntries(menu, {
        {QStringLiteral("edit_project_secondary_tap_2"), true,
         onNode(m_logic, id, [](EditProjectLogic& l, const WidgetNodePtr& n) { l.startRename(n->id); }), false, false,
         QStringLiteral("menuRename")},
        {QStringLiteral("edit_project_secondary_tap_3"), logic->checkDeletePage(*node),
         onNode(m_logic, id,
                [](EditProjectLogic& l, const WidgetNodePtr& n) {
                    if (l.checkDeletePage(*n)) // the last page stays, without a message
                        l.treeDeleteNode(n);
                }),
         false, false, QStringLiteral("menuTreeDelete")},
    });
    menu->popupAt(globalPos);
    m_open = menu;
    return menu;
}

PopupMenu* EditProjectMenus::openMoveSubmenu(qint64 id, CustomPopupMenuItem* entry, PopupMenu* parent)
{
    // Choosing Move again replaces the submenu. The one before is closed first, even if the node
    // then proves to be gone and no new one opens.
    if (m_openSub)
        m_openSub->close();
    auto logic = m_logic.lock();
    auto node = logic ? logic->findWidgetNodeWithId(id) : nullptr;
    if (!node)
        return nullptr;
    Entry divider;
    divider.divider = true;
    // The list to move within is fetched by getFocusList when the entry is chosen, so the move
    // works on the order of that moment, not of the menu's opening.
    const std::vector<Entry> entries{
        {QStringLiteral("edit_project_secondary_tap_1_1"), logic->checkUp(*node),
         onNode(m_logic, id, [](EditProjectLogic& l, const WidgetNodePtr& n) { l.moveUpNode(*n, l.getFocusList(*n)); }),
         false, false, QStringLiteral("menuMoveUp")},
        divider,
        {QStringLiteral("edit_project_secondary_tap_1_2"), logic->checkDown(*node),
         onNode(m_logic, id, [](EditProjectLogic& l, const WidgetNodePtr& n) { l.moveDownNode(*n, l.getFocusList(*n)); }),
         false, false, QStringLiteral("menuMoveDown")},
    };
    auto* menu = newMenu(kMoveMenuWidth);
    menu->setObjectName(QStringLiteral("moveSubmenu"));
    for (const auto& e : entries) {
        if (e.divider) {
            menu->addDivider(QColor::fromRgba(kMenuDivider), std::max(1, qRound(unit())));
            continue;
        }
        // A choice here closes the submenu; the tree menu under it stays until a choice or a
        // click outside closes it.
        auto* item = addEntry(menu, e, 30, kMoveMenuWidth);
        // The null slot drops all connections from this signal to the menu, whichever slot they
        // led to. It has to come before the connect below, or it would remove that one too.
        QObject::disconnect(item, &CustomPopupMenuItem::closeMenuRequested, menu, nullptr);
        QObject::connect(item, &CustomPopupMenuItem::closeMenuRequested, menu, &QWidget::close);
    }
    menu->popupBeside(entry, parent, qRound(3 * unit()));
    // m_open is left alone, so the tree menu is still known once the submenu is done with.
    m_openSub = menu;
    return menu;
}

PopupMenu* EditProjectMenus::openZoomMenu(QWidget* zoomBox)
{
    auto logic = m_logic.lock();
    if (!logic)
        return nullptr;
    std::vector<Entry> entries;
    std::weak_ptr<EditProjectLogic> weak = m_logic;
    for (const QString& option : logic->value().zoomOptions) {
        // The option serves as the text key for the label, but the action passes on the option
        // itself, not its translation. All these items share one object name, so the name does not
        // tell them apart.
        entries.push_back({option, true,
                           [weak, option] {
                               if (auto l = weak.lock())
                                   l->viewport().chooseZoom(option);
                           },
                           false, false, QStringLiteral("zoomOption")});
    }
    auto* menu = newMenu(kZoomMenuWidth);
    menu->setObjectName(QStringLiteral("zoomMenu"));
    for (const auto& e : entries) {
        // Called directly because addEntries has no parameter for the row width. At a unit of 2 a
        // row is 160 by 50 pixels.
        addEntry(menu, e, 25, kZoomMenuWidth);
    }
    menu->popupBelow(zoomBox, 3);
    m_open = menu;
    return menu;
}

} // namespace ui
