/*
 * Builds hosts, converts them to and from JSON trees and compares them by their stored fields,
 * leaving the field-by-field work to the shared record helpers.
 */
#include "core/model/host.h"

#include "core/i18n/language_text.h"
#include "core/model/record_tree.h"

#include <atomic>

namespace model {

quint64 Host::nextSessionKey()
{
    // Atomic, so hosts made on different threads still get distinct keys.
    static std::atomic<quint64> next{1};
    return next++;
}

Host::Host() : deviceList{Device::combinationCommand()} {}

Host::Host(QString name, ControllerInfo hostInfo, std::vector<Device> deviceList, bool isSelect)
    : name(std::move(name)), hostInfo(std::move(hostInfo)), deviceList(std::move(deviceList)), isSelect(isSelect)
{
}

Host Host::defaultHost()
{
    ControllerInfo::Init info;
    info.controllertype = kDefaultControllerType;
    // The digit is appended after translation, so the text key itself carries no number.
    return Host(i18n::LanguageText::translate(kDefaultNameKey) + u'1', ControllerInfo(std::move(info)),
                {Device::combinationCommand()}, true);
}

std::optional<Host> Host::fromJson(const json::Json& j)
{
    return json::fromTree<Host>(j);
}

json::Json Host::toJson() const
{
    return json::toTree(*this);
}

const Device* Host::selectedDevice() const
{
    // With several flags set, list order decides. The pointer refers into deviceList and dangles
    // once that vector reallocates.
    for (const auto& d : deviceList) {
        if (d.isSelect)
            return &d;
    }
    return nullptr;
}

bool Host::operator==(const Host& o) const
{
    return fields::compareStored(*this, o) == StoredDifference::none;
}

} // namespace model
