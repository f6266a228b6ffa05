#include "core/model/host.h"

#include "core/i18n/language_text.h"

#include <atomic>

namespace model {

quint64 Host::nextSessionKey()
{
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
    return Host(i18n::LanguageText::translate(kDefaultNameKey) + u'1', ControllerInfo(std::move(info)),
                {Device::combinationCommand()}, true);
}

std::optional<Host> Host::fromJson(const json::Json& j)
{
    json::Reader r(j);
    const QString name = r.text("name");
    std::optional<ControllerInfo> info = ControllerInfo();
    if (const json::Json* obj = r.object("hostInfo"))
        info = ControllerInfo::fromJson(*obj);
    auto devices = r.list<Device>("deviceList", &Device::fromJson);
    const bool isSelect = r.flag("isSelect");
    if (!r.ok() || !info)
        return std::nullopt;
    return Host(name, std::move(*info), std::move(devices), isSelect);
}

json::Json Host::toJson() const
{
    json::Json list = json::Json::array();
    for (const auto& d : deviceList)
        list.push_back(d.toJson());
    json::Json j = json::Json::object();
    j["name"] = json::str(name);
    j["hostInfo"] = hostInfo.toJson();
    j["deviceList"] = std::move(list);
    j["isSelect"] = isSelect;
    return j;
}

const Device* Host::selectedDevice() const
{
    for (const auto& d : deviceList) {
        if (d.isSelect)
            return &d;
    }
    return nullptr;
}

bool Host::operator==(const Host& o) const
{
    return name == o.name && hostInfo == o.hostInfo && deviceList == o.deviceList && isSelect == o.isSelect;
}

} // namespace model
