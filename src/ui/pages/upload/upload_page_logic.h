#pragma once
#include "core/framework/base_logic.h"
#include "core/net/device_discoverer.h"
#include "ui/pages/upload/upload_page_model.h"

#include <functional>
#include <qcoro/qcorotask.h>

namespace edit {
class EditProjectLogic;
}

namespace ui {

// The upload page's rules: the panel search, the ticks, and the start of an upload. Runs
// without widgets.
class UploadPageLogic : public framework::ScreenLogic<UploadPageModel> {
    Q_OBJECT
public:
    static inline const QString& kTag = framework::tags::kUploadPageViewState;

    // `leave` returns the home window to the editing screen.
    explicit UploadPageLogic(std::function<void()> leave = {});

    // The page goes: its search stops, and whatever that search still delivers is ignored.
    void onClose() override;

    // Starts a panel search on the model's discoverer and handles its events as they come.
    // Nothing happens when the search cannot start.
    void searchDevices(bool isLanSearch, const QString& ip);
    // One event of the running search.
    void handleSearchEvent(const net::DiscoveryEvent& event);
    void selectDevice(const QString& ip);
    void checkAllDevicesSelect();
    void selectAllDevices();
    // Saves the project and, once it is written, leaves the page and opens the upload dialog for
    // the ticked panels. Stops with the save's warning when the save fails.
    QCoro::Task<> upload();
    // Stops the search and leaves the page.
    void cancel();
    // The standard text form of an IPv4 address (four dotted decimal parts) or an IPv6 address.
    static bool isValidIPAddress(const QString& text);

    // --- The controls -------------------------------------------------------------------------
    // Search: refused with a toast for an invalid designated address; otherwise a new search.
    void search();
    // The two search options; switching stops the search and keeps the list.
    void setLanSearch(bool isLanSearch);
    void setIpAddress(const QString& ip) { value().ipAddress = ip; }

    // Run on the editing logic just before the dialog is asked for (the view installs the
    // dialog's builder through it).
    void setPrepareEditing(std::function<void(edit::EditProjectLogic&)> prepare) { m_prepare = std::move(prepare); }

private:
    void stopSearch();

    std::function<void()> m_leave;
    std::function<void(edit::EditProjectLogic&)> m_prepare;
    net::DiscoveryStreamPtr m_stream;
    quint64 m_searchId = 0;
};

} // namespace ui
