/*
 * Backs the form that adds a device or edits an existing one. onInit() fills the model from a copy
 * of the device, or with defaults when there is none; the choose methods each change a picker's
 * value and announce it; addDevice() and editDevice() check the form, write it through writeInto()
 * and close the dialog. The pickers work with label names while a device stores keys and values,
 * so loading and writing translate between them. A stored interface type or parity that has no
 * label is kept aside and written back unchanged until the user picks another.
 */
#include "ui/pages/command/device/add_device_logic.h"
#include "core/i18n/language_text.h"
#include "core/model/config.h"
#include "core/model/constants.h"
#include "core/model/device_config.h"
#include "ui/pages/command/command_logic.h"
#include <QHostAddress>

namespace ui {

namespace {

const QString kTcp = QStringLiteral("interface_type_tcp");
const QString kUdp = QStringLiteral("interface_type_udp");

bool isSerialName(const QString& name)
{
    return name == QLatin1String("interface_type_com") || name == QLatin1String("interface_type_232")
        || name == QLatin1String("interface_type_485");
}

} // namespace

AddDeviceLogic::AddDeviceLogic(std::optional<model::Device> device, QString controllerType)
    : m_device(std::move(device))
{
    value().controllerType = std::move(controllerType);
}

void AddDeviceLogic::onInit()
{
    auto& m = value();
    refreshModel(m_device ? &*m_device : nullptr);
    // refreshModel() does not touch the address and port, so they are set here: from the device
    // when editing, otherwise from the defaults.
    m.ipInput = m_device ? m_device->ip : model::ControllerInfo::kDefaultIp;
    m.portInput = m_device ? m_device->port : QString::number(model::ControllerInfo::kDefaultCustomPort);
}

void AddDeviceLogic::refreshModel(const model::Device* device)
{
    auto& m = value();
    auto catalogue = context() ? context()->deviceConfig() : nullptr;
    m.interfaceTypes = catalogue ? model::Config::deviceInterfaceType(m.controllerType, *catalogue)
                                 : std::vector<model::InterfaceEntry>{};
    m.interfaceTypeList.clear();
    for (const auto& e : m.interfaceTypes)
        m.interfaceTypeList << e.name;
    // An empty catalogue leaves the pickers empty rather than reading past its end.
    m.interfaceTypeName = m.interfaceTypeList.isEmpty() ? QString() : m.interfaceTypeList.front();
    m.keptInterfaceType.reset();
    m.keptPortParity.reset();

    m.baudRateList = model::Constants::deviceSerialBaudRate();
    // The first entry serves as the default here and for parity and stop bits below, so each of
    // these constant lists must have at least one entry.
    m.baudRate = m.baudRateList.front();
    m.portParityList.clear();
    for (const auto& p : model::Constants::deviceSerialPortParity())
        m.portParityList << p.name;
    m.portParityName = m.portParityList.front();
    m.stopBitsList.clear();
    for (int s : model::Constants::deviceSerialStopBits())
        m.stopBitsList << QString::number(s);
    m.stopBits = m.stopBitsList.front();

    if (device) {
        m.nameInput = device->name;
        m.noteInput = device->note;
        const auto type = std::find_if(m.interfaceTypes.begin(), m.interfaceTypes.end(),
                                       [&](const model::InterfaceEntry& e) { return e.key == device->interfaceType; });
        if (type != m.interfaceTypes.end()) {
            m.interfaceTypeName = type->name;
        } else {
            // The name is cleared so that no listed type matches, and the raw key is kept for
            // interfaceTypeText() to show and writeInto() to store.
            m.interfaceTypeName.clear();
            m.keptInterfaceType = device->interfaceType;
        }
        m.baudRate = device->baudRate.isEmpty() ? m.baudRateList.front() : device->baudRate;
        const auto& parities = model::Constants::deviceSerialPortParity();
        const auto parity = std::find_if(parities.begin(), parities.end(),
                                         [&](const model::LabelValue& p) { return p.value == device->portParity; });
        if (parity != parities.end())
            m.portParityName = parity->name;
        else
            m.keptPortParity = device->portParity;
        m.stopBits = device->stopBits;
    }
    refreshInterfaceNum(device);
}

// Offers the numbers of the current interface type. A given device keeps its stored number even
// when the list lacks it; without a device the first number is taken, or an empty one if the type
// has none.
void AddDeviceLogic::refreshInterfaceNum(const model::Device* device)
{
    auto& m = value();
    m.interfaceNumList.clear();
    for (const auto& e : m.interfaceTypes)
        if (e.name == m.interfaceTypeName) {
            m.interfaceNumList = e.value;
            break;
        }
    if (device)
        m.interfaceNum = device->interfaceNum;
    else
        m.interfaceNum = m.interfaceNumList.isEmpty() ? QString() : m.interfaceNumList.front();
}

void AddDeviceLogic::refreshDefaultPort()
{
    auto& m = value();
    // A kept type is not one of the listed ones, so the port stays as it is. The same goes for
    // listed types other than TCP and UDP.
    if (m.keptInterfaceType)
        return;
    if (m.interfaceTypeName == kTcp)
        m.portInput = model::ControllerInfo::kTcpPort;
    else if (m.interfaceTypeName == kUdp)
        m.portInput = model::ControllerInfo::kUdpPort;
}

// Also decides whether check() looks at the address and port, so a serial device is not refused
// for an address its form does not ask for.
bool AddDeviceLogic::showIp() const
{
    const auto& m = value();
    return !m.keptInterfaceType && (m.interfaceTypeName == kTcp || m.interfaceTypeName == kUdp);
}

bool AddDeviceLogic::showSerialBaudRate() const
{
    const auto& m = value();
    return !m.keptInterfaceType && isSerialName(m.interfaceTypeName);
}

bool AddDeviceLogic::isValidIPAddress(const QString& text)
{
    if (text.contains(QLatin1Char(':'))) {
        QHostAddress a;
        return a.setAddress(text) && a.protocol() == QAbstractSocket::IPv6Protocol;
    }
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const auto& part : parts) {
        // A lone "0" is accepted but "01" is not. The limit of three characters also keeps the
        // later toInt() from overflowing.
        if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.startsWith(QLatin1Char('0'))))
            return false;
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

QString AddDeviceLogic::interfaceTypeText() const
{
    const auto& m = value();
    return m.keptInterfaceType ? *m.keptInterfaceType : i18n::LanguageText::translate(m.interfaceTypeName);
}

QString AddDeviceLogic::portParityText() const
{
    const auto& m = value();
    return m.keptPortParity ? *m.keptPortParity : i18n::LanguageText::translate(m.portParityName);
}

void AddDeviceLogic::chooseInterfaceType(int index)
{
    auto& m = value();
    // An index outside the list changes nothing and announces nothing; the other choose methods do
    // the same.
    if (index < 0 || index >= m.interfaceTypeList.size())
        return;
    m.interfaceTypeName = m.interfaceTypeList.at(index);
    // The kept type has to go before refreshDefaultPort() runs, as that returns early while one is
    // set. The name is set first because both refreshes read it.
    m.keptInterfaceType.reset();
    refreshInterfaceNum();
    refreshDefaultPort();
    // The id of the whole form is used, since a new type can change the numbers, the port and
    // which fields show.
    update({AddDeviceModel::addDeviceViewId});
}

void AddDeviceLogic::chooseInterfaceNum(int index)
{
    auto& m = value();
    if (index < 0 || index >= m.interfaceNumList.size())
        return;
    m.interfaceNum = m.interfaceNumList.at(index);
    update({AddDeviceModel::interfaceNumId});
}

void AddDeviceLogic::chooseBaudRate(int index)
{
    auto& m = value();
    if (index < 0 || index >= m.baudRateList.size())
        return;
    m.baudRate = m.baudRateList.at(index);
    update({AddDeviceModel::baudRateId});
}

void AddDeviceLogic::choosePortParity(int index)
{
    auto& m = value();
    if (index < 0 || index >= m.portParityList.size())
        return;
    m.portParityName = m.portParityList.at(index);
    // Dropping the kept value lets the picked name be shown and written; otherwise the old one
    // would still win.
    m.keptPortParity.reset();
    update({AddDeviceModel::portParityId});
}

void AddDeviceLogic::chooseStopBits(int index)
{
    auto& m = value();
    if (index < 0 || index >= m.stopBitsList.size())
        return;
    m.stopBits = m.stopBitsList.at(index);
    update({AddDeviceModel::stopBitsId});
}

// Gives the text key of the first failed check, or no value when the form passes. The name is
// required for every type.
std::optional<QString> AddDeviceLogic::check() const
{
    const auto& m = value();
    if (m.nameInput.isEmpty())
        return QStringLiteral("add_device_confirm_1");
    if (showIp()) {
        if (m.ipInput.isEmpty())
            return QStringLiteral("add_device_confirm_2");
        if (!isValidIPAddress(m.ipInput))
            return QStringLiteral("add_device_confirm_4");
        if (m.portInput.isEmpty())
            return QStringLiteral("add_device_confirm_3");
    }
    return std::nullopt;
}

void AddDeviceLogic::writeInto(model::Device& device) const
{
    const auto& m = value();
    device.name = m.nameInput;
    if (m.keptInterfaceType) {
        device.interfaceType = *m.keptInterfaceType;
    } else {
        // The label is turned back into the catalogue's key; a name that matches no entry leaves
        // the key empty.
        device.interfaceType.clear();
        for (const auto& e : m.interfaceTypes)
            if (e.name == m.interfaceTypeName) {
                device.interfaceType = e.key;
                break;
            }
    }
    device.interfaceNum = m.interfaceNum;
    // Address, port and serial settings are all written whatever the type, so values of fields
    // that are hidden now are stored too.
    device.ip = m.ipInput;
    device.port = m.portInput;
    device.baudRate = m.baudRate;
    if (m.keptPortParity) {
        device.portParity = *m.keptPortParity;
    } else {
        device.portParity.clear();
        for (const auto& p : model::Constants::deviceSerialPortParity())
            if (p.name == m.portParityName) {
                device.portParity = p.value;
                break;
            }
    }
    device.stopBits = m.stopBits;
    device.note = m.noteInput;
}

bool AddDeviceLogic::addDevice()
{
    if (const auto failed = check()) {
        showToast(*failed);
        return false;
    }
    model::Device device;
    writeInto(device);
    auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState);
    // Without the command window's logic nothing is added and the dialog is not dismissed.
    if (!command)
        return false;
    command->addDevice(std::move(device));
    command->dismissDialog();
    return true;
}

bool AddDeviceLogic::editDevice()
{
    if (const auto failed = check()) {
        showToast(*failed);
        return false;
    }
    auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState);
    if (!command || !m_device)
        return false;
    // The device as the project holds it now, found by id among the selected host's devices.
    model::Device* target = nullptr;
    // m_device is only the copy the form was filled from, so the edit has to go to the entry in
    // the host's list that has the same id.
    if (auto* devices = command->deviceList())
        for (auto& d : *devices)
            if (d.id == m_device->id)
                target = &d;
    if (target) {
        writeInto(*target);
        // Comes after writeInto(), so that the renaming sees the device's new values.
        CommandLibrary::renameCommandsOf(*target);
        command->editDevice();
    }
    // Reached also when no device has the id any more: nothing is written, yet the dialog closes
    // and the result is true.
    command->dismissDialog();
    return true;
}

void AddDeviceLogic::cancel()
{
    if (auto command = getWidgetLogic<CommandLogic>(framework::tags::kCommandPageState))
        command->dismissDialog();
}

} // namespace ui
