#pragma once
#include "core/framework/base_model.h"
#include "core/net/device_info.h"

#include <QString>
#include <vector>

namespace ui {

class UploadPageModel : public framework::BaseModel {
public:
    const QString viewId = QStringLiteral("upload_view_id");

    // true: the whole LAN; false: the designated IP address.
    bool isLanSearch = true;
    // The designated address as the IP field last committed it.
    QString ipAddress;
    // Between a search's "start" and its "finish".
    bool isSearching = false;
    // The list is not empty and every panel in it is ticked.
    bool isAllSelected = false;
    // The panels found, in order of first answer, one per IP address; the tick is the record's own.
    std::vector<net::DeviceInfo> deviceInfoList;
    // The save before an upload is running: a second Upload press waits for nothing and opens nothing.
    bool isUploading = false;
};

} // namespace ui
