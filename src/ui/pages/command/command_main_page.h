#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;
class QPushButton;

namespace ui {

class CommandLogic;
class CommandTableHeader;
class CommandTableModel;
class CommandTableView;
class TextEditingController;
class FocusNode;
class PopupMenu;

// The main page of the command window: host and device lists on the left, the action buttons
// and the command table of the selected device in the middle, the device's properties on the
// right. It keeps no state of its own: every rebuild reads the logic's model.
class CommandMainPage : public QWidget {
    Q_OBJECT
public:
    CommandMainPage(std::shared_ptr<CommandLogic> logic, QWidget* spinnerOver, QWidget* parent);
    ~CommandMainPage() override;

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
    QWidget* buildLeftColumn();
    QWidget* buildMiddle();
    QWidget* buildRightColumn();
    void fillHosts();
    void fillDevices();
    void fillCommandPanel();
    void fillProperty();
    QWidget* emptyState();
    CommandTableView* commandRows();
    void applyDeviceScroll();

    std::shared_ptr<CommandLogic> m_logic;
    QPointer<QWidget> m_spinnerOver;
    bool m_rebuilding = false;

    QPushButton* m_hostAdd = nullptr;
    QScrollArea* m_hostScroll = nullptr;
    QScrollArea* m_deviceScroll = nullptr;
    QLabel* m_deviceTitle = nullptr;
    QWidget* m_buttonRow = nullptr;
    QPushButton* m_irButton = nullptr;
    QPushButton* m_batchDelete = nullptr;
    QVBoxLayout* m_tableLayout = nullptr;
    QWidget* m_table = nullptr;
    CommandTableHeader* m_header = nullptr;
    QWidget* m_emptyState = nullptr;
    // The rows of the selected device's commands, and which device's list they show.
    CommandTableModel* m_commandModel = nullptr;
    CommandTableView* m_commandRows = nullptr;
    QString m_shownList;
    QLabel* m_property = nullptr;
    QWidget* m_editBar = nullptr;
    TextEditingController* m_renameController = nullptr;
    FocusNode* m_renameFocus = nullptr;
};

} // namespace ui
