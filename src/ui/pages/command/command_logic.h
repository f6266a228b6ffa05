#pragma once
#include "core/framework/base_logic.h"
#include "core/model/controller_info.h"
#include "core/net/command_res.h"
#include "core/net/host_file_writer.h"
#include "ui/pages/command/command_library.h"
#include "ui/pages/command/command_model.h"
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

namespace ui {

// The command window's logic, registered under "CommandPageState", where the overlays find it.
// It works on the window's copy of the project and never touches a widget: the views read the
// model and the lists below and ask the logic to act. The library's own rules (adding, editing
// and deleting hosts, devices and commands, the same-host rule, command ids, the property text)
// are CommandLibrary's; the logic holds the selection, the dialogs, the host requests and what
// the window rebuilds.
//
// Hosts are named by their session key, devices by id and commands by unique code, so an
// operation that waited (a dialog, a host request) acts on the record it was meant for, or on
// nothing when that record has gone meanwhile.
class CommandLogic : public framework::ScreenLogic<CommandModel> {
    Q_OBJECT
public:
    explicit CommandLogic(std::string projectJson);
    explicit CommandLogic(const QString& projectJson);
    // Opened with the records of a window of this process (its own copy, never shared).
    explicit CommandLogic(std::shared_ptr<model::Project> records);

    // The window start: reads the project, repairs the selection, fills the property text.
    void onInit() override;
    // Stops the discoverer, ends a running TCP exchange and closes the spinner.
    void onClose() override;

    // Opened without a readable project: nothing to show and nothing to hand back.
    bool isInert() const { return !value().project; }

    // --- the lists, from the selection ------------------------------------------------------
    std::vector<model::Host>* hostList();
    // The selected host's devices and the selected device's commands (empty when there is none).
    std::vector<model::Device>* deviceList();
    std::vector<model::CommandInfo>* commandList();
    model::Host* getHost();
    model::Device* getDevice();
    model::Host* hostByKey(quint64 sessionKey);
    bool isSingleCommand();

    void refreshDeviceList();
    void refreshCommandList();
    void refreshDeviceInfo();

    // --- selection ----------------------------------------------------------------------------
    void selectHost(quint64 hostKey, bool refreshDefaultDevice = true);
    void selectDevice(const QString& deviceId);
    void selectCommand(const QString& uniqueCode);
    void selectAllCommands();
    int getDeviceVisibleItemCount() const;

    // --- what the overlays hand over ----------------------------------------------------------
    void addDevice(model::Device device);
    void editDevice();
    void addCommand(model::CommandInfo command);
    void editCommand(model::CommandInfo command);
    void removeCommand(const QString& uniqueCode);
    void removeCommands(const QStringList& uniqueCodes);
    // The position in the host list of the host that counts as `host` (same-host rule).
    std::optional<std::size_t> exist(const model::Host& host) const;
    void addHost(const std::vector<model::ControllerInfo>& found);
    void addHostManually(model::Host host);

    // --- overlays -------------------------------------------------------------------------------
    // Sets the overlay state (an edit state with the command to edit) and rebuilds the content.
    void openOverlay(CommandState state, std::optional<model::CommandInfo> editCommand = std::nullopt);
    // Add Command: the single editor for an ordinary device, the combined one otherwise.
    void openAddCommand();
    void dismissDialog();
    // The firmware dialog's content for a host comes from the screen that owns the window (the
    // command window's page); without it the firmware button opens nothing.
    using FirmwareDialogFactory = std::function<framework::DialogContentBuilder(const model::Host& host)>;
    void setFirmwareDialogFactory(FirmwareDialogFactory f) { m_firmwareDialog = std::move(f); }
    // The selected host's firmware dialog, not waited for: nothing comes back.
    void showFirmwareUpgradeDialog();

    // --- row actions of the main page -----------------------------------------------------------
    void startRename(quint64 hostKey);
    void setRenameText(const QString& text);
    // Ends a rename in progress: a non-empty text becomes the name, an empty one keeps the old
    // name with a warning. Every operation that rebuilds the lists runs it first.
    void commitRename();
    bool isRenaming() const;
    // Whether a host or device menu may offer Delete (more than one host; not the first device).
    bool canDeleteHost() const;
    bool canDeleteDevice(const QString& deviceId);
    QCoro::Task<> deleteHost(quint64 hostKey);
    QCoro::Task<> deleteDevice(const QString& deviceId);
    QCoro::Task<> deleteCommand(const QString& uniqueCode);
    QCoro::Task<> batchDelete();
    bool hasMarkedCommands();

    // --- host requests --------------------------------------------------------------------------
    // The Debug sequence of a command row: spinner over `over`, the item index, runCmd.
    QCoro::Task<> debugCommand(model::CommandInfo command, QObject* over = nullptr);
    // Runs the command once on the selected host, closes the spinner, then shows the result.
    QCoro::Task<> runCmd(model::CommandInfo command, std::optional<qint64> itemIndex);
    // Upload: confirmation, "dev.json" to the selected host, hand-back on success.
    QCoro::Task<> uploadCommand(QObject* over = nullptr);
    void saveCommands();
    // Confirm: true, Cancel: false, dismissed: none.
    QCoro::Task<std::optional<bool>> showContentDialog(QString title = QStringLiteral("add_command_dialog_title"),
                                                       QString content = QStringLiteral("add_command_dialog_content"));

    // The close button's callback: "closeCommandPage" with the project (without it when inert).
    void sendClosePage();

    // Shown when a host already listed is found again.
    static inline const QString kHostExistsText = QStringLiteral("command_page_host_exists");
    // The command editors' and infrared learning's refusal when every command number is taken.
    static inline const QString kNoFreeCommandNumberText = QStringLiteral("add_command_no_free_number");

private:
    FirmwareDialogFactory m_firmwareDialog;
    // "saveCommands" or "closeCommandPage" with the project: `records`, given up by this window.
    void handProjectBack(const QString& method, bool showMask, std::shared_ptr<model::Project> records);
    void recomputeSelectAll();
    // Tells of the hosts that were listed already and selects the host the library names.
    void showHostsAdded(const CommandLibrary::HostsAdded& added);
    void rebuild(bool withDeleteButton = false);
    // The host request's reply, or none when the window went while it ran. An upload tells
    // `progress` of each piece the host took.
    QCoro::Task<std::optional<net::CommandRes>> request(bool upload, model::Host host,
                                                        std::optional<model::CommandInfo> command,
                                                        std::optional<qint64> itemIndex,
                                                        net::HostFileWriter::Progress progress = {});
    // The spinner's line while a library goes to the host: the pieces sent of the total.
    void showUploadProgress(qint64 piecesSent, qint64 pieces);
    void showResult(const net::CommandRes& res, const QString& successKey);
};

} // namespace ui
