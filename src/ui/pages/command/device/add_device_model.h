#pragma once
#include "core/framework/base_model.h"
#include "core/model/device_utils_mixin.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ui {

// State of the device editor, made anew each time it opens. The form's texts live here; the
// view's fields mirror them.
class AddDeviceModel : public framework::BaseModel {
public:
    static inline const QString addDeviceViewId = QStringLiteral("add_device_view_id");
    static inline const QString interfaceTypeId = QStringLiteral("interface_type_id");
    static inline const QString interfaceNumId = QStringLiteral("interface_num_id");
    static inline const QString baudRateId = QStringLiteral("baud_rate_id");
    static inline const QString portParityId = QStringLiteral("port_parity_viewId");
    static inline const QString stopBitsId = QStringLiteral("stop_bits_viewId");

    QString controllerType;
    // The catalogue's interface types of controllerType, in catalogue order.
    std::vector<model::InterfaceEntry> interfaceTypes;
    QStringList interfaceTypeList;
    QString interfaceTypeName;
    QStringList interfaceNumList;
    QString interfaceNum;
    QStringList baudRateList;
    QString baudRate;
    QStringList portParityList;
    QString portParityName;
    QStringList stopBitsList;
    QString stopBits;

    // An edited device's stored interface type or parity that is none of the choices: shown as
    // stored and written back unchanged until the user picks another.
    std::optional<QString> keptInterfaceType;
    std::optional<QString> keptPortParity;

    QString nameInput;
    QString ipInput;
    QString portInput;
    QString noteInput;
};

} // namespace ui
