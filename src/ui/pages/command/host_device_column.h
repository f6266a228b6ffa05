#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QPushButton;

namespace ui {

class CommandLogic;
class CommandRowList;
class FocusNode;
class PopupMenu;
class TextEditingController;

// The left column of the command window's main page: the host list with its add button and the
// rename field of a host being renamed, the device list of the selected host with its add
// button, and the host, device and host-add menus. Both lists are reached from the keyboard
// (CommandRowList). It keeps no state of its own: every rebuild reads the logic's model.
class HostDeviceColumn : public QWidget {
    Q_OBJECT
public:
    HostDeviceColumn(std::shared_ptr<CommandLogic> logic, QWidget* parent);
    ~HostDeviceColumn() override;

    // Rebuilds both lists from the model. While `rebuilding` is set (the whole page rebuilds), the
    // rename field's text and its commit are not handed to the logic.
    void fillLists();
    void setRebuilding(bool rebuilding) { m_rebuilding = rebuilding; }
    // Measures the device list for the logic and takes the scroll place it asked for.
    void applyDeviceScroll();

    PopupMenu* openHostAddMenu();
    PopupMenu* openHostMenu(quint64 hostKey, const QPoint& globalPos);
    PopupMenu* openDeviceMenu(const QString& deviceId, const QPoint& globalPos);
    // Where the host-add menu opens: 15 right and 15 down from the add button's corner.
    QPoint hostAddMenuPosition() const;

private:
    void fillHosts();
    void fillDevices();

    std::shared_ptr<CommandLogic> m_logic;
    bool m_rebuilding = false;
    QPushButton* m_hostAdd = nullptr;
    CommandRowList* m_hostScroll = nullptr;
    CommandRowList* m_deviceScroll = nullptr;
    TextEditingController* m_renameController = nullptr;
    FocusNode* m_renameFocus = nullptr;
};

} // namespace ui
