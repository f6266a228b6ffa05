#pragma once
#include "core/framework/base_model.h"
#include "ui/shared/widgets/text_editing_controller.h"
#include <QWidget> // FocusNode::widget() needs the complete type

#include <QString>

namespace ui {

// The network settings form, filled from the address and port through which the host is
// reached now.
class NetworkConfigModel : public framework::BaseModel {
public:
    static inline const QString viewId = QStringLiteral("network_config_view_id");

    TextEditingController ipController;
    FocusNode ipFocusNode;
    TextEditingController portController;
    FocusNode portFocusNode;
    TextEditingController maskController;
    FocusNode maskFocusNode;
    TextEditingController gatewayController;
    FocusNode gatewayFocusNode;
};

} // namespace ui
