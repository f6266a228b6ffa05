#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ui {

class CommandLogic;
class CommandTableHeader;
class CommandTableModel;
class CommandTableView;
class PopupMenu;

// The middle of the command window's main page: the four action buttons and, below them, the
// panel of the selected device: its name, its buttons (Add Command, Infrared learning, Batch
// Delete) and its command table, or the empty state when it has no commands. The spinner of a
// host request stands over `spinnerOver`. It keeps no state of its own beyond which device's list
// the table shows.
class CommandPanel : public QWidget {
    Q_OBJECT
public:
    CommandPanel(std::shared_ptr<CommandLogic> logic, QWidget* spinnerOver, QWidget* parent);

    void rebuild();
    // The batch-delete button alone: filled while a command is marked.
    void rebuildDeleteButton();
    // The menu of a command row (Edit, Debug, Delete) at a point on the screen.
    PopupMenu* openCommandMenu(int row, const QPoint& globalPos);

private:
    QWidget* buildActions();
    QWidget* buildDevicePanel();
    QWidget* emptyState();
    CommandTableView* commandRows();

    std::shared_ptr<CommandLogic> m_logic;
    QPointer<QWidget> m_spinnerOver;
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
};

} // namespace ui
