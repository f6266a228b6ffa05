#pragma once
#include "core/model/command_info.h"
#include "core/model/controller_info.h"
#include "core/model/project.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace model {
class DeviceConfig;
}

namespace ui {

// The rules of a project's command library: its hosts, the devices of each host and the
// commands of each device, kept in the project itself. It runs without a window: it shows
// nothing and rebuilds nothing, and says what became of each step, so that the command window's
// logic can tell the user and move the selection.
//
// The selection is part of the records (it is saved with the project): exactly one host of the
// list is selected, and in every host exactly one device; the selected device of the selected
// host is the one whose commands are shown. Hosts are named by their session key, devices by id
// and commands by unique code.
class CommandLibrary {
public:
    explicit CommandLibrary(model::Project& project) : m_project(project) {}

    std::vector<model::Host>& hosts() { return m_project.hostList; }

    // --- The selection the records carry ---------------------------------------------------------
    // A project that marks no host gets its first host; a host that marks none of its devices
    // gets its first device. The marked ones stay.
    void repairSelection();
    model::Host* selectedHost();
    // The selected device of the selected host.
    model::Device* selectedDevice();
    std::vector<model::CommandInfo>* selectedCommands();
    model::Host* host(quint64 sessionKey);
    // A host that has no device gets the combination device, which holds its combined commands.
    static void ensureDevice(model::Host& host);

    // --- Hosts ---------------------------------------------------------------------------------
    // Same-host rule: the position of the listed host that counts as `host`. With a barcode or a
    // pid, a host is the one with the same barcode, pid and controller type; without, the one with
    // the same controller type and address.
    static std::optional<std::size_t> find(const std::vector<model::Host>& hosts, const model::Host& host);

    struct HostsAdded {
        // How many of the given hosts were listed already (each one is told to the user).
        int alreadyListed = 0;
        // The host to select now: the last of the list for found hosts, the entered host (or the
        // listed one it matched) for a host entered by hand. None only when the list is empty.
        std::optional<quint64> select;
    };
    // The hosts the host search found, in their order: a new one is appended with the record as
    // its connection record and the record's model name as its name; a listed one keeps its own
    // name, devices and selection and takes the record's address (also as the custom address),
    // controller type, model name, gateway, subnet mask and port (also as the custom port, where
    // the port is a whole number from 1 to 65535).
    HostsAdded addFound(const std::vector<model::ControllerInfo>& found);
    // A host entered by hand: appended (not selected, not renaming), or, when it is listed
    // already, the listed one takes its controller type, model name, barcode and address.
    HostsAdded addEntered(model::Host host);

    // The last host is never deleted.
    static bool canDeleteHost(const std::vector<model::Host>& hosts);
    // Takes the host out with its devices and commands; the key of the host now at its place (the
    // last one when it was the last), or none when nothing was taken out.
    std::optional<quint64> removeHost(quint64 sessionKey);
    // A new name; an empty one is refused and the old name stays. A name of blanks is a name.
    static bool rename(model::Host& host, const QString& name);

    // --- Devices -------------------------------------------------------------------------------
    // A host's first device (the combination device of a host made here) is never deleted.
    static bool canDeleteDevice(const model::Host& host, const QString& deviceId);
    // Takes the device out with its commands; the id of the device now at its place (the last one
    // when it was the last), or none when nothing was taken out.
    static std::optional<QString> removeDevice(model::Host& host, const QString& deviceId);
    // After an edit of the device in place: its commands carry its name.
    static void renameCommandsOf(model::Device& device);
    // The lines the property column shows of a device of a host of `controllerType`: "label:
    // value" per line, in the language of the moment.
    static QString propertyText(const model::Device& device, const QString& controllerType,
                                const model::DeviceConfig& catalogue);

    // --- Commands ------------------------------------------------------------------------------
    // The command id a command saved by an editor takes: a new one the next free command number of
    // the project (none when every number is taken), an edited one (`edited`) its own.
    std::optional<QString> commandIdFor(const model::CommandInfo* edited) const;
    // Puts `record` in the place of the command with its unique code; false when there is none.
    static bool replaceCommand(std::vector<model::CommandInfo>& commands, model::CommandInfo record);
    static void removeCommands(std::vector<model::CommandInfo>& commands, const QStringList& uniqueCodes);
    // A command's mark (for the batch deletion, saved with the project) flips.
    static void toggleMark(std::vector<model::CommandInfo>& commands, const QString& uniqueCode);
    static void markAll(std::vector<model::CommandInfo>& commands, bool marked);
    // True when the list is not empty and every command in it is marked.
    static bool allMarked(const std::vector<model::CommandInfo>& commands);
    static bool anyMarked(const std::vector<model::CommandInfo>& commands);
    // The unique codes of the marked commands, in list order.
    static QStringList markedCodes(const std::vector<model::CommandInfo>& commands);

private:
    model::Project& m_project;
};

} // namespace ui
