#pragma once
#include "core/framework/base_logic.h"
#include "core/model/device_utils_mixin.h"
#include "core/model/host.h"
#include "ui/pages/command/add_host_manually/add_host_manually_model.h"

#include <optional>
#include <qcoro/qcorotask.h>

namespace ui {

// The manual host entry: a name, an address and a model from the catalogue; Add asks the host
// at that address for its parameters over TCP and adds it only when it answers.
class AddHostManuallyLogic : public framework::ScreenLogic<AddHostManuallyModel>, public model::DeviceUtilsMixin {
    Q_OBJECT
public:
    AddHostManuallyLogic() = default;

    void onInit() override;
    void onClose() override;

    // Loads the catalogue and selects its first series and that series' first model.
    void refreshList();
    void refreshHostModelList();
    void selectSeries(const QString& series);
    void selectModel(const QString& modelName);

    // The host Add would hand over before the probe answers, or none when the form is refused
    // (with its toast).
    std::optional<model::Host> buildHost();
    // Add: probes the host, then hands it to the command window. The host that was added, or
    // none (refused form, failed probe, overlay gone).
    QCoro::Task<std::optional<model::Host>> addHost(QObject* over = nullptr);
    void cancel();
};

} // namespace ui
