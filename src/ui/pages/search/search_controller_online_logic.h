#pragma once
#include "core/framework/base_logic.h"
#include "core/model/device_utils_mixin.h"
#include "ui/pages/search/search_controller_online_model.h"

#include <qcoro/qcorotask.h>

namespace ui {

// The host search: finds hosts by a LAN broadcast or at one address, lists each once with its
// model name, and hands the ticked ones to the command window.
class SearchControllerOnlineLogic : public framework::ScreenLogic<SearchControllerOnlineModel>,
                                    public model::DeviceUtilsMixin {
    Q_OBJECT
public:
    SearchControllerOnlineLogic() = default;

    void onInit() override;
    // However the overlay goes, its search ends.
    void onClose() override;

    // The Search button: checks the designated address, empties the list and searches anew.
    void search();
    // Starts a search and follows its events; nothing happens when it cannot start.
    void searchDevices(bool lan, const QString& ip);
    void stopSearchDevices();

    // The two mode options.
    void setLanSearch(bool lan);
    // The IP field's commit.
    void setIpAddress(const QString& ip);

    // The box of the row at `index`.
    void selectDevice(int index);
    void checkAllDevicesSelect();
    void selectAllDevices();

    // The ticked records in list order.
    std::vector<model::ControllerInfo> selectedControllers() const;
    // Add and Cancel.
    void addController();
    void cancel();

    static bool isValidIPAddress(const QString& text);

private:
    QCoro::Task<> follow(net::DiscoveryStreamPtr stream, quint64 tag);
    void handleEvent(const net::DiscoveryEvent& event);
};

} // namespace ui
