#pragma once
#include "core/model/command_info.h"
#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace ui {

// The command table of the selected device as a model: one row per command, one column per cell
// the table shows of it (the mark box and the row actions are the view's). It reads the command
// list the logic hands it at each call, so it never holds a row that an operation has taken away
// since; `reload` tells the views that the list or the language changed.
class CommandTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The command's unique code, and its mark for batch deletion (a bool).
    enum Role { UniqueCodeRole = Qt::UserRole + 1, MarkedRole };

    using ListSource = std::function<const std::vector<model::CommandInfo>*()>;
    explicit CommandTableModel(ListSource commands, QObject* parent = nullptr);

    // A combination device's commands show their sequence in place of the protocol columns.
    void reload(bool combined);
    bool isCombined() const { return m_combined; }

    // The command of a row; null past the end.
    const model::CommandInfo* commandAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    ListSource m_commands;
    bool m_combined = false;
};

} // namespace ui
