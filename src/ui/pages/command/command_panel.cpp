/*
 * Builds the middle column once and from then on refreshes it in place. Clicks go to CommandLogic,
 * and rebuild() reads the selected device and its commands back from it to bring the title,
 * buttons, header and table in line. The model exists from construction and fetches its list
 * through a callback, while the view that shows its rows is made only when first needed. Header
 * and rows are connected both ways so that they scroll sideways together. The context menu emits
 * the row view's own signals, so a menu entry and a click in the row end in the same handlers.
 */
#include "ui/pages/command/command_panel.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/command_page_parts.h"
#include "ui/pages/command/command_table_header.h"
#include "ui/pages/command/command_table_model.h"
#include "ui/pages/command/command_table_view.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/flow_layout.h"
#include "ui/shared/widgets/popup_menu.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <functional>

namespace ui {

// Lays out the widgets without reading the selected device, so the title stays blank until
// rebuild() runs. The device panel has the stretch and takes the height the action buttons leave.
CommandPanel::CommandPanel(std::shared_ptr<CommandLogic> logic, QWidget* spinnerOver, QWidget* parent)
    : QWidget(parent), m_logic(std::move(logic)), m_spinnerOver(spinnerOver)
{
    setObjectName(QStringLiteral("middleColumn"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    l->addWidget(buildActions());
    l->addWidget(buildDevicePanel(), 1);
}

QWidget* CommandPanel::buildActions()
{
    auto* actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("actionButtons"));
    // The buttons keep their size, 10 apart; in a window too narrow for all four they go on in a
    // second line instead of lying over each other.
    auto* ar = new FlowLayout(actions, 10);
    const QString light = QStringLiteral("background: rgba(116, 96, 238, 26); border: 1px solid rgba(116, 96, 238, 128);");
    struct Action {
        const char* name;
        const char* key;
        std::function<void()> run;
    };
    const Action list[] = {
        {"commConfigButton", "command_page_title_3", [this] { m_logic->openOverlay(CommandState::connectConfig); }},
        {"netConfigButton", "command_page_title_4", [this] { m_logic->openOverlay(CommandState::networkConfig); }},
        {"cmdUpdateButton", "command_page_title_9", [this] { m_logic->uploadCommand(m_spinnerOver); }},
        {"firmUpdateButton", "command_page_title_11", [this] { m_logic->showFirmwareUpgradeDialog(); }},
    };
    for (const auto& a : list) {
        auto* b = cmdpage::boxButton(QString::fromLatin1(a.key), light, actions);
        b->setObjectName(QString::fromLatin1(a.name));
        // The connection keeps its own copy of the function, so the local list may go out of
        // scope. With the panel as context, the connection ends when the panel is destroyed.
        connect(b, &QPushButton::clicked, this, a.run);
        ar->addWidget(b);
    }
    return actions;
}

// The order of construction counts here: emptyState() parents its widget to m_table, and
// commandRows() later needs the table layout, the header and the model, so all of these are made
// before the function returns.
QWidget* CommandPanel::buildDevicePanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("commandPanel"));
    cmdpage::fill(panel, cmdpage::kPanelColor);
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    m_deviceTitle = cmdpage::textLabel(QString(), 16, 0xFFFFFFFF, panel);
    m_deviceTitle->setObjectName(QStringLiteral("deviceTitle"));
    m_deviceTitle->setFixedHeight(40);
    m_deviceTitle->setContentsMargins(10, 0, 10, 0);
    pl->addWidget(m_deviceTitle);

    m_buttonRow = new QWidget(panel);
    m_buttonRow->setObjectName(QStringLiteral("deviceButtons"));
    auto* br = new FlowLayout(m_buttonRow, 10);
    br->setContentsMargins(10, 0, 10, 10);
    auto* add = cmdpage::boxButton(QStringLiteral("command_page_title_5_1"),
                                   QStringLiteral("background: #7460EE; border: none;"), m_buttonRow);
    add->setObjectName(QStringLiteral("addCommandButton"));
    connect(add, &QPushButton::clicked, this, [this] { m_logic->openAddCommand(); });
    br->addWidget(add);
    m_irButton = cmdpage::boxButton(QStringLiteral("command_page_title_10"),
                                    QStringLiteral("background: transparent; border: 1px solid #5B5F69;"), m_buttonRow);
    m_irButton->setObjectName(QStringLiteral("irLearnButton"));
    connect(m_irButton, &QPushButton::clicked, this, [this] { m_logic->openOverlay(CommandState::irLearn); });
    br->addWidget(m_irButton);
    // Made without a box style. Its colour comes from rebuildDeleteButton(), which neither the
    // constructor nor rebuild() calls, so the owner of the panel has to call it as well.
    m_batchDelete = cmdpage::boxButton(QStringLiteral("command_page_title_5_2"), QString(), m_buttonRow);
    m_batchDelete->setObjectName(QStringLiteral("batchDeleteButton"));
    connect(m_batchDelete, &QPushButton::clicked, this, [this] { m_logic->batchDelete(); });
    br->addWidget(m_batchDelete);
    pl->addWidget(m_buttonRow);

    // The table shares the panel's width between its columns (CommandTableColumns), the row
    // actions whole; a window too narrow for the cells at their floors scrolls the table sideways.
    m_table = new QWidget(panel);
    m_table->setObjectName(QStringLiteral("commandTable"));
    m_tableLayout = new QVBoxLayout(m_table);
    m_tableLayout->setContentsMargins(0, 0, 0, 0);
    m_tableLayout->setSpacing(0);
    m_header = new CommandTableHeader([this] { m_logic->selectAllCommands(); }, m_table);
    m_tableLayout->addWidget(m_header);
    m_emptyState = emptyState();
    m_tableLayout->addWidget(m_emptyState, 1);
    // The model is given a way to ask for the list, not the list itself, because the list belongs
    // to the logic and changes with the selected device. The answer can be null, as rebuild()
    // allows for.
    m_commandModel = new CommandTableModel([this] { return m_logic->commandList(); }, this);
    pl->addWidget(m_table, 1);
    return panel;
}

QWidget* CommandPanel::emptyState()
{
    auto* w = new QWidget(m_table);
    w->setObjectName(QStringLiteral("emptyState"));
    auto* l = new QVBoxLayout(w);
    // This stretch and the equal one at the end keep the image and the line of text centred in the
    // height of the table.
    l->addStretch(1);
    auto* image = assetImageLabel(QStringLiteral("assets/images/icon_home_empty.png"), QSize(60, 60), w);
    l->addWidget(image, 0, Qt::AlignHCenter);
    auto* line = new QWidget(w);
    auto* ll = new QHBoxLayout(line);
    ll->setContentsMargins(0, 6, 0, 0);
    ll->setSpacing(2);
    ll->addWidget(cmdpage::textLabel(i18n::tr(QStringLiteral("edit_project_page_interaction_add_tips")), 12,
                                     0xFFADB4BA, line));
    auto* link = new QPushButton(i18n::tr(QStringLiteral("command_page_title_5_1")), line);
    link->setObjectName(QStringLiteral("emptyAddLink"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { color: #1E88E5; font-size: 12px; border: none; background: transparent; padding: 0; }"));
    // Takes the same path as the Add Command button above the table.
    connect(link, &QPushButton::clicked, this, [this] { m_logic->openAddCommand(); });
    ll->addWidget(link);
    l->addWidget(line, 0, Qt::AlignHCenter);
    l->addStretch(1);
    return w;
}

// Returns the single row view, making and wiring it on the first call. The early return also keeps
// the signals from being connected twice, which would run each action twice per click.
CommandTableView* CommandPanel::commandRows()
{
    // Made with the first device that has commands: a window that never shows one makes none.
    if (m_commandRows)
        return m_commandRows;
    m_commandRows = new CommandTableView(m_commandModel, m_table);
    m_tableLayout->addWidget(m_commandRows, 1);
    // The view reports row numbers, and the command is looked up when the signal arrives. In this
    // handler and the ones below, a row the model no longer has yields null and the click is
    // dropped.
    connect(m_commandRows, &CommandTableView::markClicked, this, [this](int row) {
        if (const auto* c = m_commandModel->commandAt(row))
            m_logic->selectCommand(c->uniqueCode);
    });
    connect(m_commandRows, &CommandTableView::editClicked, this, [this](int row) {
        // A combination device has its own editor. The model's flag, set by the last reload(),
        // decides, so the editor matches the rows on show.
        if (const auto* c = m_commandModel->commandAt(row))
            m_logic->openOverlay(m_commandModel->isCombined() ? CommandState::editCommandList : CommandState::editCommand, *c);
    });
    connect(m_commandRows, &CommandTableView::debugClicked, this, [this](int row) {
        if (const auto* c = m_commandModel->commandAt(row))
            m_logic->debugCommand(*c, m_spinnerOver);
    });
    connect(m_commandRows, &CommandTableView::deleteClicked, this, [this](int row) {
        if (const auto* c = m_commandModel->commandAt(row))
            m_logic->deleteCommand(c->uniqueCode);
    });
    connect(m_commandRows, &CommandTableView::menuRequested, this, &CommandPanel::openCommandMenu);
    connect(m_commandRows, &CommandTableView::horizontalOffsetChanged, m_header, &CommandTableHeader::setHorizontalOffset);
    // The way back from header to rows. A scroll bar set to the value it already has emits no
    // change, which keeps the two connections from chasing each other. The view is also the
    // context object, so the captured pointer is not used after the view is gone.
    connect(m_header, &CommandTableHeader::horizontalOffsetChanged, m_commandRows,
            [rows = m_commandRows](int offset) { rows->horizontalScrollBar()->setValue(offset); });
    return m_commandRows;
}

// Returns null and opens nothing when the row view has not been made yet or the model has no such
// row; otherwise returns the menu already open at the given point.
PopupMenu* CommandPanel::openCommandMenu(int row, const QPoint& globalPos)
{
    if (!m_commandRows || !m_commandModel->commandAt(row))
        return nullptr;
    // The row's own actions, as its Operation cell offers them, for a row whose cell is out of view.
    auto* menu = cmdpage::makeMenu(this, QStringLiteral("commandMenu"));
    // The menu belongs to the panel, not to the view, so an entry checks that the view still
    // exists before it emits.
    QPointer<CommandTableView> rows = m_commandRows;
    // The helper itself captures by reference because it is used only inside this function. The
    // action it passes on runs later, so that one captures by value.
    const auto entry = [&](const char* name, const char* key, void (CommandTableView::*signal)(int)) {
        cmdpage::menuEntry(menu, QString::fromLatin1(name), QString::fromLatin1(key), 10, true, [rows, row, signal] {
            if (rows)
                emit(rows->*signal)(row);
        });
    };
    entry("menuEditCommand", "command_page_title_7_1", &CommandTableView::editClicked);
    entry("menuDebugCommand", "command_page_title_7_2", &CommandTableView::debugClicked);
    entry("menuDeleteCommand", "command_page_title_7_3", &CommandTableView::deleteClicked);
    menu->popupAt(globalPos);
    return menu;
}

// Brings the panel in line with the logic's current state. No device hides the header, the empty
// state and the rows; a device without commands shows the empty state under the header; otherwise
// the rows show. Existing widgets are reused throughout.
void CommandPanel::rebuild()
{
    auto* device = m_logic->getDevice();
    m_deviceTitle->setText(device ? i18n::tr(device->name) : QString());
    m_irButton->setVisible(device && device->interfaceType == QLatin1String("ir"));
    const bool combined = device && device->isCombination();
    m_header->setVisible(device != nullptr);
    m_header->setState(combined, m_logic->value().isSelectAll);
    auto& reveal = m_logic->value().revealCommand;
    const std::optional<QString> added = std::move(reveal);
    // Moving out of an optional leaves it holding an emptied value, so it has to be reset. The
    // request is thus used once, and a later rebuild does not scroll to the same command again.
    reveal.reset();
    // The same device keeps its place in its list; another one starts at its top.
    const QString list = !device ? QString()
                                 : QString::number(m_logic->getHost() ? m_logic->getHost()->sessionKey : 0)
                                       + QLatin1Char('/') + device->id;
    const bool sameList = list == m_shownList;
    m_shownList = list;
    // The model is reloaded before the view is scrolled or given a current row, so that row
    // numbers refer to the new list.
    m_commandModel->reload(combined);
    auto* commands = m_logic->commandList();
    const bool empty = !device || !commands || commands->empty();
    // The rows stay where they are while they show: hiding them would hand their keyboard focus
    // to whatever comes next.
    m_emptyState->setVisible(device != nullptr && empty);
    if (empty) {
        if (m_commandRows)
            m_commandRows->hide();
        // With the rows hidden nothing scrolls the header, so it goes back to the left edge here.
        m_header->setHorizontalOffset(0);
        return;
    }
    CommandTableView* rows = commandRows();
    if (!sameList)
        rows->scrollToTop();
    rows->show();
    // A command just added comes into view, and the keyboard's row goes with it.
    if (added) {
        // The command is found by its code, since its position is not known here. If the list does
        // not contain it, the view stays where it is.
        for (std::size_t i = 0; i < commands->size(); ++i) {
            if ((*commands)[i].uniqueCode == *added) {
                rows->setCurrentRow(int(i));
                rows->revealRow(int(i));
                break;
            }
        }
    }
}

// Replaces the whole style sheet, text rules included: the background is "#7460ee" while a command
// is marked and "#6c757d" otherwise. Only the colour changes; the button stays enabled and a click
// still reaches the logic.
void CommandPanel::rebuildDeleteButton()
{
    const bool any = m_logic->hasMarkedCommands();
    m_batchDelete->setStyleSheet(cmdpage::boxButtonStyle(
        QStringLiteral("border: none; background: %1;").arg(cmdpage::hex(any ? cmdpage::kAccent : cmdpage::kGrey))));
}

} // namespace ui
