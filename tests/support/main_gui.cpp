/*
 * Runs a test binary's window tests on screens described in a JSON file. Static declarations fill
 * the screen list before main; main then makes the temporary home, writes the list there and
 * points QT_QPA_PLATFORM at it, all before QApplication, which loads the platform plugin.
 */
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "support/isolated_home.h"
#include "support/offscreen_screens.h"

namespace qvtest {

namespace {

// A static inside the function is built at the first call, so a DeclareOffscreenScreens that runs
// during static initialization in another source file finds the list ready, whatever the link
// order.
std::vector<OffscreenScreen>& declaredScreens()
{
    static std::vector<OffscreenScreen> screens;
    return screens;
}

// Points the offscreen platform at a configuration of the declared screens, written into `folder`.
void configureOffscreenScreens(const QString& folder)
{
    std::vector<OffscreenScreen> screens = declaredScreens();
    if (screens.empty())
        screens.push_back({QStringLiteral("screen"), QRect(0, 0, 1600, 900), 1.0});
    QJsonArray list;
    for (const auto& s : screens) {
        list.append(QJsonObject{{"name", s.name},
                                {"x", s.geometry.x()},
                                {"y", s.geometry.y()},
                                {"width", s.geometry.width()},
                                {"height", s.geometry.height()},
                                {"logicalDpi", 96},
                                {"logicalBaseDpi", 96},
                                {"dpr", s.pixelRatio}});
    }
    const QString file = folder + QStringLiteral("/offscreen_screens.json");
    QFile out(file);
    if (folder.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    out.write(QJsonDocument(QJsonObject{{"screens", list}}).toJson());
    out.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
}

} // namespace

DeclareOffscreenScreens::DeclareOffscreenScreens(std::vector<OffscreenScreen> screens)
{
    declaredScreens() = std::move(screens);
}

} // namespace qvtest

int main(int argc, char** argv)
{
    // Before the application object, which reads the folders it is given.
    qvtest::IsolatedHome home;
    // Window tests never need a real display.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A bare "offscreen" is treated like an unset variable, so the screens still apply; another
    // value, such as xcb or offscreen with its own options, is left alone.
    if (platform.isEmpty() || platform == "offscreen")
        qvtest::configureOffscreenScreens(home.path());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
