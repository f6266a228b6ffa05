/*
 * Shows the hosts and the devices of the command page as two scrolling lists and passes what the
 * user does there to CommandLogic. The constructor builds the fixed frame once: headers, add
 * buttons and two CommandRowLists with their keyboard callbacks. fillLists() then replaces the
 * rows inside those lists from the model, so row widgets are short-lived and their handlers carry
 * keys or ids instead of references. The rename controller and focus node belong to the column and
 * outlive the rows, which lets a rename field be rebuilt around them. m_rebuilding mutes that
 * field while its text is set or its widget is deleted by code.
 */
#include "ui/pages/command/host_device_column.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/command_page_parts.h"
#include "ui/pages/command/command_row_list.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/elided_label.h"
#include "ui/shared/widgets/popup_menu.h"
#include "ui/shared/widgets/text_editing_controller.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

namespace {

// Runs `use` on the entry of `list` at `index` when there is one.
template <class List, class Use>
void atRow(const List* list, int index, Use use)
{
    // The size is cast to int so that the comparison stays signed. A null list, an index of -1 or
    // one past the end simply does nothing.
    if (list && index >= 0 && index < int(list->size()))
        use((*list)[std::size_t(index)]);
}

} // namespace

HostDeviceColumn::HostDeviceColumn(std::shared_ptr<CommandLogic> logic, QWidget* parent)
    : QWidget(parent), m_logic(std::move(logic))
{
    setObjectName(QStringLiteral("leftColumn"));
    m_renameController = new TextEditingController(QString(), this);
    m_renameFocus = new FocusNode(this);
    // setText() in fillHosts() also fires this signal. The flag keeps such a change, which came
    // from the model, from being sent back as if the user had typed it.
    connect(m_renameController, &TextEditingController::textChanged, this, [this](const QString& text) {
        if (!m_rebuilding)
            m_logic->setRenameText(text);
    });
    setFixedWidth(200);
    cmdpage::fill(this, cmdpage::kSideColor);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    m_hostAdd = cmdpage::imageButton(QStringLiteral("assets/images/icon_add.png"), 15, nullptr);
    m_hostAdd->setObjectName(QStringLiteral("hostAddButton"));
    connect(m_hostAdd, &QPushButton::clicked, this, [this] { openHostAddMenu(); });
    l->addWidget(cmdpage::columnHeader(QStringLiteral("command_page_title_1"), m_hostAdd, this));
    l->addWidget(cmdpage::hDivider(this));
    m_hostScroll = new CommandRowList(this);
    m_hostScroll->setObjectName(QStringLiteral("hostList"));
    // The host list has a fixed height, while the device list below is added with stretch 1 and
    // takes whatever height remains.
    m_hostScroll->setFixedHeight(300);
    // The keyboard selects and opens the menu as a click and a right click do.
    m_hostScroll->onSelect = [this](int index) {
        atRow(m_logic->hostList(), index, [this](const model::Host& h) { m_logic->selectHost(h.sessionKey); });
    };
    m_hostScroll->onMenu = [this](int index, QPoint at) {
        atRow(m_logic->hostList(), index, [this, at](const model::Host& h) { openHostMenu(h.sessionKey, at); });
    };
    l->addWidget(m_hostScroll);
    l->addWidget(cmdpage::hDivider(this));

    auto* deviceAdd = cmdpage::imageButton(QStringLiteral("assets/images/icon_add.png"), 15, nullptr);
    deviceAdd->setObjectName(QStringLiteral("deviceAddButton"));
    connect(deviceAdd, &QPushButton::clicked, this, [this] { m_logic->openOverlay(CommandState::addDevice); });
    l->addWidget(cmdpage::columnHeader(QStringLiteral("command_page_title_2"), deviceAdd, this));
    l->addWidget(cmdpage::hDivider(this));
    m_deviceScroll = new CommandRowList(this);
    m_deviceScroll->setObjectName(QStringLiteral("deviceList"));
    m_deviceScroll->onSelect = [this](int index) {
        atRow(m_logic->deviceList(), index, [this](const model::Device& d) { m_logic->selectDevice(d.id); });
    };
    m_deviceScroll->onMenu = [this](int index, QPoint at) {
        atRow(m_logic->deviceList(), index, [this, at](const model::Device& d) { openDeviceMenu(d.id, at); });
    };
    l->addWidget(m_deviceScroll, 1);
    // What the logic needs to scroll a new row into view.
    connect(m_deviceScroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int max) { m_logic->value().deviceListMaxScroll = max; });
}

HostDeviceColumn::~HostDeviceColumn()
{
    // This body runs before the QWidget destructor deletes the child widgets, so the flag is
    // already set when the rename field goes.
    m_rebuilding = true; // a field that goes with the page commits nothing
}

namespace {

// The column of rows a list scrolls: top-aligned, without margins or gaps.
QVBoxLayout* listLayout(QWidget* body)
{
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->setAlignment(Qt::AlignTop);
    return l;
}

// One row of the host or device list, with the row layout its content goes into.
struct ListRow {
    cmdpage::ClickRow* row;
    QHBoxLayout* layout;
};
ListRow listRow(bool selected, const QString& name, QWidget* body)
{
    // The row is a child of body, so deleting the body of a list deletes all its rows and their
    // handlers.
    auto* row = new cmdpage::ClickRow(selected, body);
    row->setObjectName(name);
    row->setFixedHeight(cmdpage::kRowHeight);
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(10, 0, 10, 0);
    return {row, rl};
}

} // namespace

// Does not touch m_rebuilding itself. A caller that wants the rename field muted sets it through
// setRebuilding() before this call and clears it afterwards.
void HostDeviceColumn::fillLists()
{
    fillHosts();
    fillDevices();
}

void HostDeviceColumn::fillHosts()
{
    // The new body is filled without a parent and swapped in at the end, so the list keeps its old
    // rows until the new ones are complete.
    auto* body = new QWidget;
    auto* l = listLayout(body);
    std::vector<cmdpage::ClickRow*> rows;
    int selected = -1;
    if (auto* hosts = m_logic->hostList()) {
        for (std::size_t i = 0; i < hosts->size(); ++i) {
            const auto& host = (*hosts)[i];
            // Copied out because the handlers below outlive this loop, and a reference into the
            // model's list would dangle once that list changes.
            const quint64 key = host.sessionKey;
            const auto [row, rl] = listRow(host.isSelect, QStringLiteral("hostRow%1").arg(i), body);
            if (host.isRenaming) {
                // The text comes from the model's hostNameText, not from host.name, so a name that
                // is half typed survives a rebuild.
                m_renameController->setText(m_logic->value().hostNameText);
                CustomEditViewSettings s;
                s.height = 20;
                s.controller = m_renameController;
                s.focusNode = m_renameFocus;
                s.maxLines = 1;
                s.alignment = Qt::AlignLeft | Qt::AlignVCenter;
                s.textStyle = TextStyle{13, Qt::white};
                QPointer<HostDeviceColumn> self(this);
                // Leaving or deleting the field may commit it, so commits are ignored while the
                // page rebuilds and after the column has gone.
                s.onCommit = [self](const QString& text) {
                    if (!self || self->m_rebuilding)
                        return;
                    // commitRename() takes no text, so the final text has to be stored first.
                    self->m_logic->setRenameText(text);
                    self->m_logic->commitRename();
                };
                auto* field = new CustomEditView(std::move(s), row);
                field->setObjectName(QStringLiteral("hostRenameField"));
                field->setFixedHeight(20);
                rl->setContentsMargins(4, 0, 4, 0);
                rl->addWidget(field);
                // Focus is requested from the event loop, after the body has been put into the
                // scroll area. With field as the context object, the timer is dropped if a further
                // rebuild deletes the field first.
                QTimer::singleShot(0, field, [focus = QPointer<FocusNode>(m_renameFocus)] {
                    if (focus)
                        focus->requestFocus();
                });
            } else {
                rl->addWidget(cmdpage::cutLabel(i18n::LanguageText::translate(host.name), 14, 0xFFFFFFFF, row));
            }
            row->onClick = [this, key] { m_logic->selectHost(key); };
            // The host is selected before its menu opens, so the menu appears over the host it
            // acts on. Unlike the left click, this passes false as the second argument of
            // selectHost().
            row->onRightClick = [this, key](QPoint at) {
                m_logic->selectHost(key, false);
                openHostMenu(key, at);
            };
            l->addWidget(row);
            rows.push_back(row);
            // The first selected entry wins: with rows 1 and 3 marked, selected is 1. It stays -1
            // when no row is marked or there is no list.
            if (host.isSelect && selected < 0)
                selected = int(i);
        }
    }
    // takeWidget() gives up ownership of the old body, so it has to be deleted here or every
    // rebuild would leak one.
    delete m_hostScroll->takeWidget();
    cmdpage::setScrollBody(m_hostScroll, body);
    // Rows were pushed in model order, so a row's position in the vector is also the index that
    // atRow() looks up for the keyboard callbacks.
    m_hostScroll->setRows(std::move(rows), selected);
}

// Built like the host list but without a rename field; in addition it carries the scroll position
// over to the new rows.
void HostDeviceColumn::fillDevices()
{
    auto* body = new QWidget;
    auto* l = listLayout(body);
    std::vector<cmdpage::ClickRow*> rows;
    int selected = -1;
    if (auto* devices = m_logic->deviceList()) {
        for (std::size_t i = 0; i < devices->size(); ++i) {
            const auto& device = (*devices)[i];
            const QString id = device.id;
            const auto [row, rl] = listRow(device.isSelect, QStringLiteral("deviceRow%1").arg(i), body);
            rl->addWidget(cmdpage::cutLabel(i18n::tr(device.name), 14, 0xFFFFFFFF, row));
            row->onClick = [this, id] { m_logic->selectDevice(id); };
            row->onRightClick = [this, id](QPoint at) {
                m_logic->selectDevice(id);
                openDeviceMenu(id, at);
            };
            l->addWidget(row);
            rows.push_back(row);
            if (device.isSelect && selected < 0)
                selected = int(i);
        }
    }
    // Read before the body is taken out, since an empty scroll area has no range and would lose
    // the position. On restoring, the bar clamps the value: a saved 240 becomes 180 if the range
    // then ends at 180.
    const int scroll = m_deviceScroll->verticalScrollBar()->value();
    delete m_deviceScroll->takeWidget();
    cmdpage::setScrollBody(m_deviceScroll, body);
    m_deviceScroll->verticalScrollBar()->setValue(scroll);
    m_deviceScroll->setRows(std::move(rows), selected);
}

void HostDeviceColumn::applyDeviceScroll()
{
    // Written on every call, with or without a request. Together with deviceListMaxScroll, kept
    // current by the constructor's rangeChanged connection, it tells the logic how much of the
    // list is in view.
    m_logic->value().deviceListVisibleHeight = m_deviceScroll->viewport()->height();
    auto& request = m_logic->value().deviceScrollRequest;
    if (!request)
        return;
    // request refers to the optional inside the model, so the value is copied out before the
    // reset. Clearing it makes each request scroll once; otherwise later calls would pull the list
    // back to the same place.
    const int target = qRound(*request);
    request.reset();
    // Once the new row is laid out the range has grown to take it.
    QTimer::singleShot(0, m_deviceScroll, [bar = QPointer<QScrollBar>(m_deviceScroll->verticalScrollBar()), target] {
        if (bar)
            bar->setValue(target);
    });
}

QPoint HostDeviceColumn::hostAddMenuPosition() const
{
    // A hidden button has no useful place on screen, so the result is then the point (0, 0).
    if (!m_hostAdd || !m_hostAdd->isVisible())
        return {};
    // In global coordinates, as popupAt() is given: a button whose corner is at (180, 40) on the
    // screen yields (195, 55).
    return m_hostAdd->mapToGlobal(QPoint(15, 15));
}

PopupMenu* HostDeviceColumn::openHostAddMenu()
{
    auto* menu = cmdpage::makeMenu(this, QStringLiteral("hostAddMenu"));
    cmdpage::menuEntry(menu, QStringLiteral("menuOnlineSearch"), QStringLiteral("upload_page_search_online"), 13, true,
                       [this] { m_logic->openOverlay(CommandState::searchHostOnline); });
    menu->addDivider(QColor::fromRgba(cmdpage::kDividerColor), 1);
    cmdpage::menuEntry(menu, QStringLiteral("menuManualAdd"), QStringLiteral("upload_page_search_manually"), 13, true,
                       [this] { m_logic->openOverlay(CommandState::searchHostManually); });
    menu->popupAt(hostAddMenuPosition());
    return menu;
}

PopupMenu* HostDeviceColumn::openHostMenu(quint64 hostKey, const QPoint& globalPos)
{
    auto* menu = cmdpage::makeMenu(this, QStringLiteral("hostMenu"));
    // Whether Delete is offered is fixed as the menu opens.
    const bool canDelete = m_logic->canDeleteHost();
    // The handlers hold hostKey by value because they run when an entry is chosen, long after this
    // method has returned.
    cmdpage::menuEntry(menu, QStringLiteral("menuRename"), QStringLiteral("edit_project_secondary_tap_2"), 10, true,
                       [this, hostKey] { m_logic->startRename(hostKey); });
    // canDelete goes to the entry and is tested again in its handler, so a menu opened while
    // deletion was not allowed cannot delete, even if the entry is triggered.
    cmdpage::menuEntry(menu, QStringLiteral("menuDeleteHost"), QStringLiteral("edit_project_page_property_8"), 10, canDelete,
                       [this, hostKey, canDelete] {
                           if (canDelete)
                               m_logic->deleteHost(hostKey);
                       });
    menu->popupAt(globalPos);
    return menu;
}

PopupMenu* HostDeviceColumn::openDeviceMenu(const QString& deviceId, const QPoint& globalPos)
{
    auto* menu = cmdpage::makeMenu(this, QStringLiteral("deviceMenu"));
    // Asked for this one device, unlike canDeleteHost(), which takes no key. The answer is kept
    // for as long as the menu is open.
    const bool canDelete = m_logic->canDeleteDevice(deviceId);
    cmdpage::menuEntry(menu, QStringLiteral("menuDeleteDevice"), QStringLiteral("edit_project_page_property_8"), 10, canDelete,
                       [this, deviceId, canDelete] {
                           if (canDelete)
                               m_logic->deleteDevice(deviceId);
                       });
    menu->popupAt(globalPos);
    return menu;
}

} // namespace ui
