#pragma once
#include "core/framework/base_logic.h"
#include "core/model/device_utils_mixin.h"
#include "core/net/command_res.h"
#include "core/net/encryption_utils_mixin.h"
#include "core/net/firmware_handle_utils.h"
#include "core/net/firmware_header.h"
#include "ui/pages/command/firmware/firmware_model.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

namespace ui {

// The firmware dialog: asks the host for its model and version, reads a firmware file's header,
// sends the file to the host in pieces and waits for the host to restart. Changes nothing in the
// project.
class FirmwareLogic : public framework::ScreenLogic<FirmwareModel>,
                      public net::EncryptionUtilsMixin,
                      public net::FirmwareHandleUtils,
                      public model::DeviceUtilsMixin {
    Q_OBJECT
public:
    static constexpr quint32 kFailColor = 0xFFFF5038;
    static constexpr quint32 kProgressColor = 0xFF21C1D6;
    static constexpr quint32 kSuccessColor = 0xFF0BC375;

    explicit FirmwareLogic(model::Host host);

    // Every way the dialog goes ends the transfer and the restart wait.
    void onClose() override;

    // Query: "readPara" over the host's route behind the spinner (over `over`).
    QCoro::Task<> queryVersion(QObject* over = nullptr);
    // One "readPara" over the host's route.
    QCoro::Task<net::CommandRes> _queryVersion();

    // The file dialog for ".fcg" files; "" when cancelled.
    QCoro::Task<QString> pickFirmware();
    // The folder icon: pick a file and show its header.
    QCoro::Task<> handleFirmwareFile();
    // What the pick does with the chosen path: reads the header and shows it. A file without a
    // whole header (too short, empty, unreadable) is refused with a warning that says why, and
    // the file chosen before stays chosen.
    void useFirmwareFile(const QString& path);

    // Update: checks the file against the host and starts the transfer.
    void uploadFirmware();
    void _handleUploadStream(const net::FirmwareEvent& event);
    void _hostRestart();
    void _showUploadFirmwareToast(const QString& text, std::optional<quint32> color);
    // Stops following the transfer (it is cancelled) and the restart wait.
    void stopUpload();

    // The close icon. While an update runs the user is asked first; true when the dialog may go
    // (the transfer is then cancelled).
    QCoro::Task<bool> requestClose();

    // The route of the host's requests: the direct link when communicateType is not 0.
    bool usesDirectLink() const { return value().host.hostInfo.communicateType != 0; }

signals:
    // Each status the line shows, in order (the view rebuilds from the model; tests follow this).
    void statusShown(const QString& text, std::optional<quint32> color);

private:
    // The file fields from a header; a file without a usable header clears them all.
    void showHeader(const QString& path, const std::optional<net::FirmwareHeader>& header);
    // Why the file at `path` has no header to use, as a text key.
    static QString refusalKey(const QString& path);
    QCoro::Task<> followUpload(net::FirmwareStreamPtr stream);
    void finishRestart();
};

} // namespace ui
