#pragma once
#include "core/framework/base_logic.h"
#include "core/model/host.h"
#include "core/model/project.h"
#include "core/net/protocol/reply_payloads.h"
#include "ui/pages/command/ir_learn/ir_learn_model.h"

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace ui {

// The infrared-learning overlay: lists the selected device's infrared commands, learns new
// ones through the host, names, re-learns and deletes them, and writes the list back into the
// device on Confirm.
class IrLearnLogic : public framework::ScreenLogic<IrLearnModel> {
    Q_OBJECT
public:
    // `host` and `project` as the command window has them when the overlay opens.
    IrLearnLogic(const model::Host& host, const model::Project& project);

    // The learning dialog's content for a host and the pause between its polls comes from the
    // screen that shows the overlay; without it no dialog shows and nothing is learned.
    using LearnDialogFactory =
        std::function<framework::DialogContentBuilder(const model::ControllerInfo& host, int pollPauseMs)>;
    void setLearnDialogFactory(LearnDialogFactory f) { m_learnDialog = std::move(f); }

    // The learning dialog for the host; the learned code, or none.
    QCoro::Task<std::optional<net::IrLearnData>> showIrLearnDialog();
    // The id for a newly learned command; none when no number is left after the largest one.
    std::optional<qint64> getCommandId() const;

    // "ir_learn_command": learns a new row.
    QCoro::Task<> learnCommand();
    // Save of an unsaved row: its name field's text becomes the name.
    void saveCommand(const QString& uniqueCode);
    // Learn of a saved row: a new code, the row unsaved again.
    QCoro::Task<> learnAgain(const QString& uniqueCode);
    // Delete of a row, after the confirmation.
    QCoro::Task<> deleteCommand(const QString& uniqueCode);
    void removeCommand(int index);
    // The delete confirmation: true for Confirm, false for Cancel, none when dismissed.
    QCoro::Task<std::optional<bool>> showContentDialog();

    // Confirm: writes the rows into `host`'s device; false (with a toast) while a row is unsaved.
    bool addCommand(model::Host& host);
    // The footer's Confirm and Cancel, through the command window.
    void confirm();
    void cancel();

    int indexOf(const QString& uniqueCode) const;

private:
    LearnDialogFactory m_learnDialog;
    void appendRow(model::CommandInfo row);
    static int protocolTypeOf(const net::IrLearnData& data);
};

} // namespace ui
