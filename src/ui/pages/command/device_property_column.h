#pragma once
#include <QWidget>
#include <memory>

class QLabel;

namespace ui {

class CommandLogic;

// The right column of the command window's main page: the property text of the selected device
// and, for an ordinary device, the bar with its Edit button.
class DevicePropertyColumn : public QWidget {
    Q_OBJECT
public:
    DevicePropertyColumn(std::shared_ptr<CommandLogic> logic, QWidget* parent);

    void rebuild();

private:
    std::shared_ptr<CommandLogic> m_logic;
    QLabel* m_property = nullptr;
    QWidget* m_editBar = nullptr;
};

} // namespace ui
