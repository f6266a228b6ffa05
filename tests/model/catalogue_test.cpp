/*
 * Checks how an XML catalogue of controllers becomes interface lists, host lists and device names.
 * The first two tests work through DeviceConfig, which gives empty lists until a load succeeds,
 * and look at the shipped catalogue and at documents that are absent or malformed. The last two
 * hand a parsed QDomDocument straight to static functions of DeviceUtilsMixin. Their small
 * documents repeat types and series names and leave attributes out, which fixes the rules for
 * merging, order and fallback.
 */
#include "core/model/config.h"
#include "core/model/device.h"
#include "core/model/device_config.h"
#include "core/model/host.h"
#include "model_test_util.h"

#include <QTemporaryDir>

using namespace model;

namespace {

class Catalogue : public modeltest::EnglishTest {};

TEST_F(Catalogue, ShippedAssetServesEveryInterfaceOfTheDefaultController)
{
    DeviceConfig config;
    EXPECT_TRUE(config.controllerInterfaces().empty());
    // ASSERT stops the test here, since the checks below read the loaded catalogue.
    ASSERT_TRUE(config.initConfig());
    const auto interfaces = Config::deviceInterfaceType(Host::kDefaultControllerType, config);
    QStringList keys;
    for (const auto& e : interfaces) {
        keys << e.key;
        EXPECT_TRUE(e.name.startsWith(QStringLiteral("interface_type_"))) << e.name.toStdString();
        EXPECT_FALSE(e.value.isEmpty()) << e.key.toStdString();
    }
    // List equality is ordered, so this fixes the sequence of the interfaces as well as their
    // keys.
    EXPECT_EQ(keys, (QStringList{"com", "232", "485", "ir", "relay", "tcpc", "udpc"}));
    EXPECT_EQ(interfaces.front().value.front(), QStringLiteral("COM-1"));

    // The device holds just the key tcpc; the controller type picks the interface list in which
    // the display text is found. An unknown type gives an empty text.
    Device d({.interfaceType = QStringLiteral("tcpc")});
    EXPECT_EQ(d.getInterfaceTypeStr(QStringLiteral("6004"), config), QStringLiteral("TCP Client"));
    EXPECT_EQ(d.getInterfaceTypeStr(QStringLiteral("9999"), config), QString());
    EXPECT_TRUE(Config::deviceInterfaceType(QStringLiteral("9999"), config).empty());

    EXPECT_FALSE(config.getHostList().empty());
    EXPECT_EQ(config.findDeviceName(6008), QStringLiteral("QV-H510"));
    // An unknown number gives a fixed fallback name, unlike the interface text above, which is
    // empty.
    EXPECT_EQ(config.findDeviceName(1), DeviceUtilsMixin::kUnknownDeviceName);
}

TEST_F(Catalogue, MissingOrBrokenDocumentGivesEmptyResults)
{
    DeviceConfig missing(QStringLiteral("/nonexistent/DeviceList.xml"));
    EXPECT_FALSE(missing.initConfig());
    EXPECT_TRUE(missing.controllerInterfaces().empty());
    EXPECT_TRUE(missing.getHostList().empty());
    EXPECT_EQ(missing.findDeviceName(6004), DeviceUtilsMixin::kUnknownDeviceName);
    EXPECT_TRUE(Config::deviceInterfaceType(QStringLiteral("6004"), missing).empty());
    EXPECT_EQ(Device({.interfaceType = QStringLiteral("com")}).getInterfaceTypeStr(QStringLiteral("6004"), missing),
              QString());

    // A good load comes first, so that the failed one has something to clear. The bytes are
    // malformed because their elements are never closed.
    DeviceConfig broken;
    ASSERT_TRUE(broken.initConfig());
    EXPECT_FALSE(broken.initConfigFromBytes("<Device_List><Series>"));
    EXPECT_TRUE(broken.controllerInterfaces().empty()); // a failed reload leaves nothing stale

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DeviceList.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not xml at all");
    // Closing flushes QFile's buffer; without it the reader could meet an empty file instead of
    // this text.
    f.close();
    EXPECT_TRUE(DeviceUtilsMixin(path).getDeviceControllerInfo().empty());
}

constexpr const char* kDuplicates = R"(<?xml version="1.0"?>
<Root>
  <Device_List>
    <Series Series_Name="A">
      <Controller Controller_Type="10" Controller_Name="First">
        <Interface Interface_Name="interface_type_com" Interface_Key="com">
          <Value Value_Name="COM-1"/><Group><Value Value_Name="COM-2"/></Group>
        </Interface>
      </Controller>
      <Controller Controller_Type="20"/>
    </Series>
    <Series Series_Name="Empty"/>
    <Series>
      <Controller Controller_Type="10" Controller_Name="Second">
        <Interface Interface_Name="interface_type_ir" Interface_Key="ir"/>
      </Controller>
    </Series>
    <Series Series_Name="A"><Controller Controller_Type="30" Controller_Name="Third"/></Series>
  </Device_List>
</Root>)";

TEST(CatalogueRules, DuplicatesNestingAndMissingAttributes)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QByteArray(kDuplicates)));

    // Four Controller elements give three entries, in the order 10, 20, 30, because type 10 occurs
    // twice.
    const auto interfaces = DeviceUtilsMixin::controllerInfoOf(doc);
    ASSERT_EQ(interfaces.size(), 3u);
    EXPECT_EQ(interfaces[0].first, QStringLiteral("10")); // keeps its first place
    EXPECT_EQ(interfaces[0].second, (std::vector<InterfaceEntry>{{"interface_type_ir", "ir", {}}})); // second wins
    // Type 20 has no Interface child but still gets an entry, with an empty list.
    EXPECT_TRUE(interfaces[1].second.empty());

    DeviceConfig config;
    ASSERT_TRUE(config.initConfigFromBytes(QByteArray(kDuplicates)));
    EXPECT_EQ(config.interfacesOf(QStringLiteral("10")).size(), 1u);

    // The two series named A are not merged: First and type 20 are gone, and Third stands alone in
    // the first place.
    const auto series = DeviceUtilsMixin::hostListOf(doc);
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0].first, QStringLiteral("A"));
    EXPECT_EQ(series[0].second, (std::vector<ControllerEntry>{{"30", "Third"}})); // later series replaces
    EXPECT_EQ(series[1].first, QStringLiteral("Empty"));
    EXPECT_TRUE(series[1].second.empty());
    EXPECT_EQ(series[2].first, QString());

    // Names follow the opposite rule to interfaces: the first match wins. Type 20 is present
    // without a name and gives the same fallback as type 99, which is absent.
    EXPECT_EQ(DeviceUtilsMixin::deviceNameOf(doc, 10), QStringLiteral("First"));
    EXPECT_EQ(DeviceUtilsMixin::deviceNameOf(doc, 20), DeviceUtilsMixin::kUnknownDeviceName);
    EXPECT_EQ(DeviceUtilsMixin::deviceNameOf(doc, 99), DeviceUtilsMixin::kUnknownDeviceName);
}

TEST(CatalogueRules, NestedValuesAreCollected)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QByteArray(R"(<Device_List><S><Controller Controller_Type="1">
        <Interface Interface_Key="com"><Value Value_Name="COM-1"/><G><Value Value_Name="COM-2"/></G></Interface>
        </Controller></S></Device_List>)")));
    // The controller is found although its parent is not called Series. COM-2 sits one level
    // deeper than COM-1, and both are collected in document order.
    const auto interfaces = DeviceUtilsMixin::controllerInfoOf(doc);
    ASSERT_EQ(interfaces.size(), 1u);
    EXPECT_EQ(interfaces[0].second[0].value, (QStringList{"COM-1", "COM-2"}));
}

} // namespace
