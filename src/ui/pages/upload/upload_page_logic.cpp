/*
 * Keeps the list of panels a network search finds, with their ticks, and starts an upload to the
 * ticked ones. Search events arrive through a stream callback, go into the model and end in
 * update() on the model's view id, which is what the page redraws on. m_searchId numbers the
 * searches, so that late events of an earlier one can be told apart. An upload saves first, then
 * leaves the page, then opens the dialog, and checks in between that this logic and the same
 * project are still there.
 */
#include "ui/pages/upload/upload_page_logic.h"

#include "core/edit/edit_project_logic.h"
#include "core/net/ipv4_literal.h"

#include <QDebug>
#include <QHostAddress>
#include <QPointer>
#include <algorithm>

namespace ui {

UploadPageLogic::UploadPageLogic(std::function<void()> leave) : m_leave(std::move(leave)) {}

void UploadPageLogic::onClose()
{
    ++m_searchId; // whatever the running search still delivers belongs to no page
    stopSearch();
}

void UploadPageLogic::stopSearch()
{
    if (auto& discoverer = value().deviceDiscoverer)
        discoverer->stopDiscoverDevices(); // not awaited
}

void UploadPageLogic::searchDevices(bool isLanSearch, const QString& ip)
{
    if (isClosed())
        return;
    auto stream = value().deviceDiscoverer->discoverDevices(isLanSearch, ip);
    if (!stream) {
        qDebug().noquote() << "panel search could not start at" << (isLanSearch ? QStringLiteral("LAN") : ip);
        return;
    }
    // Raised only once a stream exists: a search that could not start leaves the earlier search's
    // number valid.
    const quint64 id = ++m_searchId;
    m_stream = stream;
    // The callback can fire after this logic is gone, hence the guarded pointer; with search 2
    // running, a callback that holds id 1 does nothing.
    QPointer<UploadPageLogic> self(this);
    stream->listen([self, id](const net::DiscoveryEvent& event) {
        if (self && !self->isClosed() && self->m_searchId == id)
            self->handleSearchEvent(event);
    });
}

void UploadPageLogic::handleSearchEvent(const net::DiscoveryEvent& event)
{
    auto& m = value();
    if (const auto* text = std::get_if<QString>(&event)) {
        if (*text == net::DeviceDiscoverer::kStart)
            m.isSearching = true;
        else if (*text == net::DeviceDiscoverer::kFinish)
            m.isSearching = false;
    } else if (const auto* found = std::get_if<net::DeviceInfo>(&event)) {
        // The address identifies a panel: a second answer from the same IP is dropped, and the
        // first record keeps its name and tick.
        const bool known = std::any_of(m.deviceInfoList.begin(), m.deviceInfoList.end(),
                                       [&](const net::DeviceInfo& d) { return d.ip == found->ip; });
        if (!known) {
            net::DeviceInfo panel = *found;
            panel.isSelected = false;
            m.deviceInfoList.push_back(std::move(panel));
        }
    }
    // Also needed after a start or finish text, because the update() inside it is what makes the
    // spinner follow isSearching.
    checkAllDevicesSelect();
}

void UploadPageLogic::selectDevice(const QString& ip)
{
    for (auto& d : value().deviceInfoList) {
        if (d.ip == ip) {
            d.isSelected = !d.isSelected;
            break;
        }
    }
    checkAllDevicesSelect();
}

void UploadPageLogic::checkAllDevicesSelect()
{
    auto& m = value();
    // all_of is true for an empty range, so without the first test an empty list would count as
    // fully ticked.
    m.isAllSelected = !m.deviceInfoList.empty()
        && std::all_of(m.deviceInfoList.begin(), m.deviceInfoList.end(), [](const net::DeviceInfo& d) { return d.isSelected; });
    update({m.viewId});
}

void UploadPageLogic::selectAllDevices()
{
    auto& m = value();
    // With two of three panels ticked the flag is false, so the press ticks all three; the next
    // press unticks them.
    m.isAllSelected = !m.isAllSelected;
    for (auto& d : m.deviceInfoList)
        d.isSelected = m.isAllSelected;
    update({m.viewId});
}

void UploadPageLogic::search()
{
    auto& m = value();
    if (!m.isLanSearch && !isValidIPAddress(m.ipAddress)) {
        showToast(QStringLiteral("upload_page_search_device_fail"));
        return;
    }
    // A new search drops the old panels and their ticks; the redraw shows the empty list before
    // the first answer.
    m.deviceInfoList.clear();
    checkAllDevicesSelect();
    searchDevices(m.isLanSearch, m.ipAddress);
}

void UploadPageLogic::setLanSearch(bool isLanSearch)
{
    auto& m = value();
    if (m.isLanSearch == isLanSearch)
        return;
    stopSearch();
    m.isLanSearch = isLanSearch;
    update({m.viewId});
}

void UploadPageLogic::cancel()
{
    stopSearch();
    // May take this page (and this logic) away: nothing of it is touched afterwards.
    if (auto leave = m_leave)
        leave();
}

QCoro::Task<> UploadPageLogic::upload()
{
    auto editing = getWidgetLogic<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
    if (!editing)
        co_return;
    // Copies, not references: cancel() below may destroy this logic and its list before the dialog
    // takes the panels.
    std::vector<net::DeviceInfo> ticked;
    for (const auto& d : value().deviceInfoList)
        if (d.isSelected)
            ticked.push_back(d);
    if (ticked.empty()) {
        showToast(QStringLiteral("upload_page_fail"));
        co_return;
    }
    if (value().isUploading)
        co_return; // the first press is still saving; it opens the one dialog
    value().isUploading = true;
    QPointer<UploadPageLogic> self(this);
    // Remembered before the wait, so that a project change during the save shows up as a different
    // number.
    const quint64 generation = editing->generation();
    // The dialog sends the file on disk: it must be the project as it is now.
    const bool saved = co_await editing->saveProject();
    // The logic may have been destroyed during the wait, so no member may be touched before this
    // test.
    if (!self)
        co_return;
    value().isUploading = false;
    if (!saved || isClosed()) // a failed save has shown its warning
        co_return;
    const auto still = getWidgetLogic<edit::EditProjectLogic>(edit::EditProjectLogic::kTag);
    if (still != editing || editing->generation() != generation)
        co_return; // another project took the saved one's place meanwhile
    // Taken into a local because cancel() may destroy this logic; from there on only locals are
    // used.
    auto prepare = m_prepare;
    cancel();
    if (prepare)
        prepare(*editing);
    editing->showUploadPageDialog(std::move(ticked));
}

bool UploadPageLogic::isValidIPAddress(const QString& text)
{
    if (net::isIpv4Literal(text))
        return true;
    // An IPv6 text needs a colon and may carry neither a zone nor outer spaces: "fe80::1" goes on
    // to the parser, "fe80::1%eth0" is refused here.
    if (!text.contains(u':') || text.contains(u'%') || text.trimmed() != text)
        return false;
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv6Protocol;
}

} // namespace ui
