#pragma once
#include <QPoint>
#include <QWidget>
#include <memory>

namespace ui {

class CommandLogic;
class CommandPanel;
class DevicePropertyColumn;
class HostDeviceColumn;
class PopupMenu;

// The main page of the command window, by region: the host and device lists on the left
// (HostDeviceColumn), the action buttons and the command table of the selected device in the
// middle (CommandPanel), the device's properties on the right (DevicePropertyColumn). It keeps no
// state of its own: every rebuild reads the logic's model.
class CommandMainPage : public QWidget {
    Q_OBJECT
public:
    CommandMainPage(std::shared_ptr<CommandLogic> logic, QWidget* spinnerOver, QWidget* parent);

    // Rebuilds everything from the model; the batch-delete button alone with rebuildDeleteButton.
    void rebuild();
    void rebuildDeleteButton();

    // The menus (also what the tour and the tests open).
    PopupMenu* openHostAddMenu();
    PopupMenu* openHostMenu(quint64 hostKey, const QPoint& globalPos);
    PopupMenu* openDeviceMenu(const QString& deviceId, const QPoint& globalPos);
    // Where the host-add menu opens: 15 right and 15 down from the add button's corner.
    QPoint hostAddMenuPosition() const;

private:
    HostDeviceColumn* m_hosts = nullptr;
    CommandPanel* m_commands = nullptr;
    DevicePropertyColumn* m_property = nullptr;
};

} // namespace ui
