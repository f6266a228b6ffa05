#pragma once
#include "core/framework/base_model.h"
#include "core/net/websocket_client.h"
#include "ui/pages/upload/upload_dialog/upload_state.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace ui {

class UploadDialogModel : public framework::BaseModel {
public:
    const QString viewId = QStringLiteral("dialog_id");

    // The client of the panel being served; cancel() closes what it holds.
    std::vector<std::shared_ptr<net::WebsocketClient>> clientList;
    UploadState uploadState = UploadState::uploading;
    QString progressText;
    QString deviceText;
    // Media paths (as the project stores them) collected for the panel being served.
    QStringList imageList;
    QStringList videoList;
    // Set once the dialog was cancelled or closed: the running sequence stops at its next step,
    // reports nothing more and its result is not shown.
    bool cancelled = false;
};

} // namespace ui
