/*
 * Reads the XML device list and draws three views from it: interfaces by controller type,
 * controllers by series, and the name for a type number. loadDocument() opens the asset and
 * parseDocument() parses it; the functions ending in "Of" then work on a parsed document and need
 * no file. The other look-ups load and parse the asset anew at each call. An unreadable document
 * gives a console line and an empty result, or the unknown name.
 */
#include "core/model/device_utils_mixin.h"

#include <QDebug>
#include <QFile>

// The asset lives in a static library, whose resource initialiser the linker would drop unless
// something refers to it; the macro must be used outside any namespace.
static void initDeviceListResource()
{
    // The argument is the base name of the .qrc file, so renaming that file means changing it
    // here.
    Q_INIT_RESOURCE(device_list);
}

namespace model {

namespace {

// Elements named `tag` anywhere below `root`, in document order.
template <class Root, class F>
void forEachBelow(const Root& root, const QString& tag, F f)
{
    // Root is a template parameter because QDomDocument and QDomElement each declare
    // elementsByTagName() themselves; their shared base QDomNode has none.
    const QDomNodeList nodes = root.elementsByTagName(tag);
    for (int i = 0; i < nodes.count(); ++i)
        f(nodes.at(i).toElement());
}

// Sets a key in a list of pairs that keeps insertion order, which a QMap would replace with key
// order. A repeated key takes the later value but stays at its first place: A=1, B=2, A=3 gives
// A=3, B=2.
template <class V>
void putKeepingPlace(std::vector<std::pair<QString, V>>& map, const QString& key, V value)
{
    for (auto& [k, v] : map) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    map.emplace_back(key, std::move(value));
}

} // namespace

std::optional<QDomDocument> DeviceUtilsMixin::parseDocument(const QByteArray& bytes, const QString& origin)
{
    QDomDocument doc;
    QString error;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, &error, &line, &column)) {
        qWarning().noquote() << "device list" << origin << "is not well-formed XML:" << error << "at line" << line
                             << "column" << column;
        return std::nullopt;
    }
    return doc;
}

std::optional<QDomDocument> DeviceUtilsMixin::loadDocument() const
{
    // The static runs the initialiser once, at the first load, even when several threads arrive
    // together. It has to come before open(), or a ":/" path into that library may not be found.
    // The comma expression gives the void call a value to store.
    static const bool resourceReady = (initDeviceListResource(), true);
    Q_UNUSED(resourceReady);
    QFile file(m_assetPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "device list" << m_assetPath << "cannot be read:" << file.errorString();
        return std::nullopt;
    }
    return parseDocument(file.readAll(), m_assetPath);
}

ControllerInterfaces DeviceUtilsMixin::controllerInfoOf(const QDomDocument& doc)
{
    ControllerInterfaces out;
    forEachBelow(doc, QStringLiteral("Controller"), [&](const QDomElement& controller) {
        std::vector<InterfaceEntry> interfaces;
        forEachBelow(controller, QStringLiteral("Interface"), [&](const QDomElement& itf) {
            // A missing attribute reads as an empty string, so such an interface is still listed,
            // with an empty name or key.
            InterfaceEntry entry{itf.attribute(QStringLiteral("Interface_Name")),
                                 itf.attribute(QStringLiteral("Interface_Key")), {}};
            forEachBelow(itf, QStringLiteral("Value"),
                         [&](const QDomElement& v) { entry.value << v.attribute(QStringLiteral("Value_Name")); });
            interfaces.push_back(std::move(entry));
        });
        // When a type occurs twice, the later element's interfaces replace the earlier list as a
        // whole; the two are not merged.
        putKeepingPlace(out, controller.attribute(QStringLiteral("Controller_Type")), std::move(interfaces));
    });
    return out;
}

HostSeriesList DeviceUtilsMixin::hostListOf(const QDomDocument& doc)
{
    HostSeriesList out;
    // at(0) on an empty list gives a null node, and toElement() then a null element, so a document
    // without this tag is caught by the check below.
    const QDomElement root = doc.elementsByTagName(QStringLiteral("Device_List")).at(0).toElement();
    if (root.isNull())
        return out;
    // Each direct child element counts as a series whatever its tag, while its controllers are
    // found at any depth below it. Text and comments between the elements are skipped.
    for (QDomElement series = root.firstChildElement(); !series.isNull(); series = series.nextSiblingElement()) {
        std::vector<ControllerEntry> controllers;
        forEachBelow(series, QStringLiteral("Controller"), [&](const QDomElement& c) {
            controllers.push_back(
                {c.attribute(QStringLiteral("Controller_Type")), c.attribute(QStringLiteral("Controller_Name"))});
        });
        putKeepingPlace(out, series.attribute(QStringLiteral("Series_Name")), std::move(controllers));
    }
    return out;
}

QString DeviceUtilsMixin::deviceNameOf(const QDomDocument& doc, qint64 controllerType)
{
    // Types are compared as text, so 12 matches "12" but not "012".
    const QString wanted = QString::number(controllerType);
    const QDomNodeList nodes = doc.elementsByTagName(QStringLiteral("Controller"));
    for (int i = 0; i < nodes.count(); ++i) {
        const QDomElement c = nodes.at(i).toElement();
        // The first match ends the search even when it has no name, unlike controllerInfoOf(),
        // where the last element of a type wins. A name that is present but empty is returned as
        // it is.
        if (c.attribute(QStringLiteral("Controller_Type")) == wanted)
            return c.hasAttribute(QStringLiteral("Controller_Name")) ? c.attribute(QStringLiteral("Controller_Name"))
                                                                      : kUnknownDeviceName;
    }
    return kUnknownDeviceName;
}

ControllerInterfaces DeviceUtilsMixin::getDeviceControllerInfo() const
{
    const auto doc = loadDocument();
    return doc ? controllerInfoOf(*doc) : ControllerInterfaces{};
}

HostSeriesList DeviceUtilsMixin::getHostList() const
{
    const auto doc = loadDocument();
    return doc ? hostListOf(*doc) : HostSeriesList{};
}

QString DeviceUtilsMixin::findDeviceName(qint64 controllerType) const
{
    const auto doc = loadDocument();
    return doc ? deviceNameOf(*doc, controllerType) : kUnknownDeviceName;
}

} // namespace model
