#pragma once
#include "core/framework/base_model.h"
#include "core/model/device_utils_mixin.h"
#include "ui/shared/widgets/text_editing_controller.h"
#include <QWidget> // FocusNode::widget() needs the complete type

#include <QString>
#include <QStringList>

namespace ui {

// State of the manual host entry.
class AddHostManuallyModel : public framework::BaseModel {
public:
    static inline const QString viewId = QStringLiteral("add_host_manually_view_id");
    static inline const QString hostTypeViewId = QStringLiteral("host_type_view_id");
    static inline const QString hostModelViewId = QStringLiteral("host_model_view_id");

    TextEditingController nameController;
    FocusNode nameFocusNode;
    TextEditingController ipController;
    FocusNode ipFocusNode;

    // Series name to its controllers, from the device list.
    model::HostSeriesList catalogue;
    QStringList seriesList;
    QString selectedSeries;
    QStringList modelList;
    QString selectedModel;

    // The TCP port the probe goes to; 0 takes the port of a new connection record (5005).
    // Tests point it at a fake host.
    int probePort = 0;
};

} // namespace ui
