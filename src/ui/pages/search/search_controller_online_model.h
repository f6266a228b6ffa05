#pragma once
#include "core/framework/base_model.h"
#include "core/model/controller_info.h"
#include "core/net/device_discoverer.h"
#include "ui/shared/widgets/text_editing_controller.h"
#include <QWidget> // FocusNode::widget() needs the complete type

#include <QString>
#include <vector>

namespace ui {

// State of the host search overlay.
class SearchControllerOnlineModel : public framework::BaseModel {
public:
    static inline const QString viewId = QStringLiteral("search_view_id");

    // True: the whole LAN; false: the designated address.
    bool isLanSearch = true;
    TextEditingController ipController;
    FocusNode ipFocusNode;
    // The designated address as the field last committed it.
    QString ipAddress = QStringLiteral("192.168.1.199");
    bool isSearching = false;
    bool isAllSelected = false;
    // The hosts found, in order of arrival, one per barcode, each named after its model.
    std::vector<model::ControllerInfo> controllerList;

    // Tags the current search: events of an earlier one are ignored.
    quint64 searchTag = 0;
};

} // namespace ui
