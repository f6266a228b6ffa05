#pragma once
#include "core/net/protocol/command_req_base.h"

#include <QList>
#include <QString>

namespace model {
class Host;
class Device;
class CommandInfo;
} // namespace model

namespace net {

// The "dev.json" document that carries a host's command library, and its parts. This
// DeviceConfig is a device entry of that document, not the controller catalogue.
class DeviceConfig : public CommandReqBase {
public:
    QString id;
    QString name;
    QString interface;
    QString para;
    QString note;

    static DeviceConfig deviceTransfer(const model::Device& device);
    // "COM-2" with type "232" gives "com,232,2"; "2" gives "232,2"; more hyphens give "".
    static QString interfaceText(const QString& interfaceType, const QString& interfaceNum);
    nlohmann::ordered_json toJson() const override;
};

class InsConfig : public CommandReqBase {
public:
    QString id;
    QString name;
    QString type;
    QString value;
    QString isIrCommand;
    QString uniqueCode;
    QString deviceId;

    static InsConfig fromCommand(const model::CommandInfo& command, const QString& deviceId);
    nlohmann::ordered_json toJson() const override;
};

class Cmd : public CommandReqBase {
public:
    QString id;
    QString delay;
    QString uniqueCode;

    nlohmann::ordered_json toJson() const override;
};

class CmdConfig : public CommandReqBase {
public:
    QString listId;
    QString note;
    QString name;
    QString uniqueCode;
    QList<Cmd> list;

    static CmdConfig commandInfoTransfer(const model::CommandInfo& command);
    nlohmann::ordered_json toJson() const override;
};

class SystemConfig : public CommandReqBase {
public:
    QList<DeviceConfig> device;
    QList<InsConfig> ins;
    QList<CmdConfig> cmd;

    // Wired devices are every device whose id is not "0"; the combined commands come from the
    // first device whose id is "0". A host without one gives an empty "cmd" list.
    static SystemConfig fromHost(const model::Host& host);
    nlohmann::ordered_json toJson() const override;
    QString toJsonText() const;
};

} // namespace net
