#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

#include <QDomDocument>

namespace model {

// One device interface of a controller model, in catalogue order.
struct InterfaceEntry {
    QString name;      // display text: a text key translated when shown, or a plain text
    QString key;       // what a device stores as "interfaceType"
    QStringList value; // the interface numbers offered
    bool operator==(const InterfaceEntry&) const = default;
};

// Controller type code to its interfaces, in first-seen order.
using ControllerInterfaces = std::vector<std::pair<QString, std::vector<InterfaceEntry>>>;

struct ControllerEntry {
    QString type;
    QString name;
    bool operator==(const ControllerEntry&) const = default;
};

// Series name to its controller models, in first-seen order.
using HostSeriesList = std::vector<std::pair<QString, std::vector<ControllerEntry>>>;

// Look-ups of the device-list asset. Each call reads and parses the document anew; nothing
// parsed is kept. A document that cannot be read or parsed gives empty results and a console
// line, never an error.
class DeviceUtilsMixin {
public:
    static inline const QString kDefaultAssetPath = QStringLiteral(":/assets/xml/configuration/DeviceList.xml");
    static inline const QString kUnknownDeviceName = QStringLiteral("QV-H310");

    DeviceUtilsMixin() = default;
    explicit DeviceUtilsMixin(QString assetPath) : m_assetPath(std::move(assetPath)) {}
    virtual ~DeviceUtilsMixin() = default;

    ControllerInterfaces getDeviceControllerInfo() const;
    HostSeriesList getHostList() const;
    // The model name of a controller type; "QV-H310" when no controller carries it.
    QString findDeviceName(qint64 controllerType) const;

    const QString& assetPath() const { return m_assetPath; }

    // The same look-ups over a given document, for callers that already hold it.
    static ControllerInterfaces controllerInfoOf(const QDomDocument& doc);
    static HostSeriesList hostListOf(const QDomDocument& doc);
    static QString deviceNameOf(const QDomDocument& doc, qint64 controllerType);
    // No value (and a console line) when the bytes are not well-formed XML.
    static std::optional<QDomDocument> parseDocument(const QByteArray& bytes, const QString& origin);

protected:
    std::optional<QDomDocument> loadDocument() const;

private:
    QString m_assetPath = kDefaultAssetPath;
};

} // namespace model
