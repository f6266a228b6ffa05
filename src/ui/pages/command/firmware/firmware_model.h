#pragma once
#include "core/framework/base_model.h"
#include "core/model/host.h"
#include "core/net/host_requester.h"

#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

namespace ui {

// State of the firmware dialog of one host. Nothing here is saved.
class FirmwareModel : public framework::BaseModel {
public:
    static inline const QString viewId = QStringLiteral("firmware_view_id");
    // Shown until the first update starts (a text key).
    static inline const QString kNotice = QStringLiteral("firmware_view_notice");

    // The host whose firmware is maintained, as the dialog was opened with it.
    model::Host host;

    // The host's model name and program version, as last queried.
    QString hostModelName;
    QString hostVersion;

    // The chosen file and what its header says; all "" while no usable file is chosen.
    QString fileModelName;
    QString fileControllerType;
    QString fileBuildTime;
    QString fileVersion;
    QString filePath;

    QString statusText = kNotice;
    // None shows as the failure colour.
    std::optional<quint32> statusColor;

    // From an accepted Update to the end of the restart wait.
    bool isUploading = false;
    // The transfer's events while it runs; cancelled when the dialog stops following it.
    net::FirmwareStreamPtr uploadStream;
    std::unique_ptr<QTimer> restartTimer;
    int restartTick = 0;

    // The restart wait: `restartTicks` ticks of `restartTickMs` (tests shorten the tick).
    int restartTickMs = 1000;
    int restartTicks = 15;
};

} // namespace ui
