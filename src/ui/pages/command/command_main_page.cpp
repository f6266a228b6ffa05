/*
 * Lays out the window's three regions in one row and hands each the same shared logic. The
 * constructor runs rebuild() once, so the page is filled before it is first shown; later rebuilds
 * come from the command page. Menu calls go straight to the left column.
 */
#include "ui/pages/command/command_main_page.h"
#include "ui/pages/command/command_panel.h"
#include "ui/pages/command/device_property_column.h"
#include "ui/pages/command/host_device_column.h"
#include <QHBoxLayout>

namespace ui {

CommandMainPage::CommandMainPage(std::shared_ptr<CommandLogic> logic, QWidget* spinnerOver, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("commandMainPage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_hosts = new HostDeviceColumn(logic, this);
    row->addWidget(m_hosts);
    row->addSpacing(10);
    m_commands = new CommandPanel(logic, spinnerOver, this);
    // Stretch 1 gives the command table the spare width; the outer columns have none.
    row->addWidget(m_commands, 1);
    row->addSpacing(10);
    // The pointer is moved only at its last use: moved earlier, the columns made after it would
    // receive null.
    m_property = new DevicePropertyColumn(std::move(logic), this);
    row->addWidget(m_property);
    rebuild();
}

void CommandMainPage::rebuild()
{
    // The whole page rebuilds before a field made in it may hand anything to the logic.
    m_hosts->setRebuilding(true);
    m_hosts->fillLists();
    m_commands->rebuild();
    m_property->rebuild();
    m_commands->rebuildDeleteButton();
    m_hosts->setRebuilding(false);
    // Comes last, when the device list already holds its new rows.
    m_hosts->applyDeviceScroll();
}

void CommandMainPage::rebuildDeleteButton() { m_commands->rebuildDeleteButton(); }

PopupMenu* CommandMainPage::openHostAddMenu() { return m_hosts->openHostAddMenu(); }

PopupMenu* CommandMainPage::openHostMenu(quint64 hostKey, const QPoint& globalPos)
{
    return m_hosts->openHostMenu(hostKey, globalPos);
}

PopupMenu* CommandMainPage::openDeviceMenu(const QString& deviceId, const QPoint& globalPos)
{
    return m_hosts->openDeviceMenu(deviceId, globalPos);
}

QPoint CommandMainPage::hostAddMenuPosition() const { return m_hosts->hostAddMenuPosition(); }

} // namespace ui
