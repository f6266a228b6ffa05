#pragma once
#include "core/framework/base_model.h"
#include "ui/shared/widgets/text_editing_controller.h"
#include <QWidget> // FocusNode::widget() needs the complete type

#include <QString>
#include <QStringList>

namespace ui {

// The connection settings while they are edited; the host record changes only on Confirm.
class ConnectConfigModel : public framework::BaseModel {
public:
    static inline const QString viewId = QStringLiteral("connect_config_view_id");
    // Text keys of the labels of network type 0 (the host's own address over Ethernet) and 1 (a
    // custom one).
    static inline const QStringList networkTypeOptions = {QStringLiteral("network_config_type_1"),
                                                          QStringLiteral("network_config_type_2")};

    // 0 Static IP (TCP), 1 the single-machine direct link; another stored value selects neither.
    int communicateType = 0;
    // An index into networkTypeOptions (a stored value outside it shows an empty box).
    int networkType = 0;
    // The host's own address, shown read-only for network type 0.
    QString hostIp;

    TextEditingController customIpController;
    FocusNode customIpFocusNode;
    TextEditingController customPortController;
    FocusNode customPortFocusNode;
};

} // namespace ui
