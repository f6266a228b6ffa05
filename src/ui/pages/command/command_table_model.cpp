/*
 * Answers the table's questions straight from the list that the source function returns, without a
 * copy of its own. Row count and cell texts both ask for the list anew, and an absent list counts
 * as empty. The combined flag set by reload decides both the number of columns and what each
 * column means.
 */
#include "ui/pages/command/command_table_model.h"
#include "core/i18n/language_text.h"

namespace ui {

using i18n::LanguageText;

CommandTableModel::CommandTableModel(ListSource commands, QObject* parent)
    : QAbstractTableModel(parent), m_commands(std::move(commands))
{
}

void CommandTableModel::reload(bool combined)
{
    // The flag changes inside the reset, so whoever listens for its end already reads the new
    // column count.
    beginResetModel();
    m_combined = combined;
    endResetModel();
}

const model::CommandInfo* CommandTableModel::commandAt(int row) const
{
    const auto* list = m_commands ? m_commands() : nullptr;
    if (!list || row < 0 || row >= int(list->size()))
        return nullptr;
    // Points into the source's vector, so use it at once and do not keep it across a change of the
    // list.
    return &(*list)[size_t(row)];
}

int CommandTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    const auto* list = m_commands ? m_commands() : nullptr;
    return list ? int(list->size()) : 0;
}

int CommandTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (m_combined ? 5 : 6);
}

QVariant CommandTableModel::data(const QModelIndex& index, int role) const
{
    const model::CommandInfo* c = index.isValid() ? commandAt(index.row()) : nullptr;
    if (!c)
        return {};
    // Both command roles are answered before the column is looked at, so any valid cell of the row
    // will do.
    if (role == UniqueCodeRole)
        return c->uniqueCode;
    if (role == MarkedRole)
        return c->isSelect;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // The cells of a combined row: id, device name (a key), name, sequence, remark; of a single
    // row: id, device name as stored, name, protocol type, content, remark.
    if (m_combined) {
        switch (index.column()) {
        case 0: return c->commandId;
        case 1: return LanguageText::translate(c->deviceName);
        case 2: return c->commandName;
        case 3: return c->combinedSequence();
        case 4: return c->remark;
        default: return {};
        }
    }
    switch (index.column()) {
    case 0: return c->commandId;
    case 1: return c->deviceName;
    case 2: return c->commandName;
    case 3:
        // Every protocol type other than 0 shows the second text.
        return LanguageText::translate(c->protocolType != 0 ? QStringLiteral("command_page_title_8_2") : QStringLiteral("command_page_title_8_1"));
    case 4: return c->protocolContent;
    case 5: return c->remark;
    default: return {};
    }
}

} // namespace ui
