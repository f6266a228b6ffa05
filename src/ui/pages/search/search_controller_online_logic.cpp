/*
 * Runs the host search and keeps the list of found hosts with their ticks. search() checks the
 * input and empties the list, searchDevices() opens an event stream, and the coroutine follow()
 * passes each event that still belongs to the current search to handleEvent(). The search tag in
 * the model decides which stream may write. Changes to the list or its ticks end in an update of
 * the view id, from which the view redraws.
 */
#include "ui/pages/search/search_controller_online_logic.h"

#include "core/net/ipv4_literal.h"
#include "ui/pages/command/command_logic.h"

#include <QPointer>
#include <algorithm>

namespace ui {

void SearchControllerOnlineLogic::onInit()
{
    value().ipController.setText(value().ipAddress);
}

void SearchControllerOnlineLogic::onClose()
{
    stopSearchDevices();
}

bool SearchControllerOnlineLogic::isValidIPAddress(const QString& text)
{
    return net::isIpAddressText(text);
}

void SearchControllerOnlineLogic::search()
{
    SearchControllerOnlineModel& m = value();
    // A LAN search ignores the address, so a bad one blocks only the designated mode.
    if (!m.isLanSearch && !isValidIPAddress(m.ipAddress)) {
        showToast(QStringLiteral("upload_page_search_device_fail"));
        return;
    }
    m.controllerList.clear();
    // On the emptied list this clears the select-all flag and lets the view drop its old rows.
    checkAllDevicesSelect();
    searchDevices(m.isLanSearch, m.ipAddress);
}

void SearchControllerOnlineLogic::searchDevices(bool lan, const QString& ip)
{
    if (isClosed())
        return;
    SearchControllerOnlineModel& m = value();
    // A new search ends the running one; its last events must not touch this one's list.
    const quint64 tag = ++m.searchTag;
    // The tag was raised before this call: if the running search had 1, the new one has 2, and
    // events still coming from the old stream no longer match.
    net::DiscoveryStreamPtr stream = m.deviceDiscoverer->discoverControllers(lan, ip);
    if (!stream)
        return;
    follow(std::move(stream), tag);
}

// The stream is taken by value so that the coroutine holds it across its suspensions; a reference
// could dangle once searchDevices() returns.
QCoro::Task<> SearchControllerOnlineLogic::follow(net::DiscoveryStreamPtr stream, quint64 tag)
{
    // The logic can be destroyed while the coroutine waits, so the guard is tested after each wait
    // before any member is touched.
    QPointer<SearchControllerOnlineLogic> self(this);
    while (auto event = co_await stream->next()) {
        if (!self || isClosed())
            co_return;
        // Skips the event but keeps reading, so an outdated stream is still drained to its end.
        if (value().searchTag != tag)
            continue; // a later search owns the overlay now
        handleEvent(*event);
    }
}

void SearchControllerOnlineLogic::handleEvent(const net::DiscoveryEvent& event)
{
    SearchControllerOnlineModel& m = value();
    if (const auto* text = std::get_if<QString>(&event)) {
        if (*text == net::DeviceDiscoverer::kStart)
            m.isSearching = true;
        else if (*text == net::DeviceDiscoverer::kFinish)
            m.isSearching = false;
    } else if (const auto* found = std::get_if<model::ControllerInfo>(&event)) {
        // The barcode identifies a host. A repeated answer is dropped, and the first record keeps
        // its place and its tick.
        const bool listed = std::any_of(m.controllerList.begin(), m.controllerList.end(),
                                        [&](const model::ControllerInfo& c) { return c.barcode == found->barcode; });
        if (!listed) {
            model::ControllerInfo record = *found;
            record.isSelected = false;
            bool ok = false;
            // A type of "12" is looked up as 12; text that is no decimal number is looked up as 0.
            const qint64 type = record.controllertype.toLongLong(&ok, 10);
            // Named before it is listed: the look-up is synchronous, so no later write can land
            // on a record that has left the list meanwhile.
            record.name = findDeviceName(ok ? type : 0);
            m.controllerList.push_back(std::move(record));
        }
    }
    // Runs for start and finish too, since its update is what shows the changed busy state. After
    // a new host, which arrives unticked, it also clears the select-all flag.
    checkAllDevicesSelect();
}

void SearchControllerOnlineLogic::stopSearchDevices()
{
    value().deviceDiscoverer->stopDiscoverDevices();
}

void SearchControllerOnlineLogic::setLanSearch(bool lan)
{
    SearchControllerOnlineModel& m = value();
    if (m.isLanSearch == lan)
        return;
    // The tag stays as it is, so events that the stopped search still delivers are handled.
    stopSearchDevices();
    m.isLanSearch = lan;
    update({SearchControllerOnlineModel::viewId});
}

void SearchControllerOnlineLogic::setIpAddress(const QString& ip)
{
    value().ipAddress = ip;
}

void SearchControllerOnlineLogic::selectDevice(int index)
{
    auto& list = value().controllerList;
    if (index < 0 || index >= int(list.size()))
        return;
    list[index].isSelected = !list[index].isSelected;
    checkAllDevicesSelect();
}

void SearchControllerOnlineLogic::checkAllDevicesSelect()
{
    const auto& list = value().controllerList;
    // all_of is true for an empty list, hence the separate test: no hosts means not all selected.
    value().isAllSelected =
        !list.empty() && std::all_of(list.begin(), list.end(), [](const model::ControllerInfo& c) { return c.isSelected; });
    update({SearchControllerOnlineModel::viewId});
}

void SearchControllerOnlineLogic::selectAllDevices()
{
    SearchControllerOnlineModel& m = value();
    // The flag, not the single ticks, is flipped: with two of three rows ticked it is false, so
    // the click ticks all three.
    m.isAllSelected = !m.isAllSelected;
    for (auto& c : m.controllerList)
        c.isSelected = m.isAllSelected;
    update({SearchControllerOnlineModel::viewId});
}

std::vector<model::ControllerInfo> SearchControllerOnlineLogic::selectedControllers() const
{
    std::vector<model::ControllerInfo> out;
    for (const auto& c : value().controllerList)
        if (c.isSelected)
            out.push_back(c);
    return out;
}

void SearchControllerOnlineLogic::addController()
{
    stopSearchDevices();
    // Copies of the records, taken before the dialog is dismissed, so they do not depend on the
    // list any longer.
    const auto chosen = selectedControllers();
    if (auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState)) {
        command->addHost(chosen);
        command->dismissDialog();
    }
}

void SearchControllerOnlineLogic::cancel()
{
    stopSearchDevices();
    if (auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState))
        command->dismissDialog();
}

} // namespace ui
