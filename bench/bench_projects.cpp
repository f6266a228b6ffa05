/*
 * Sets up what benches of the real application run on: environment variables that lead its files
 * into a temporary folder, generated projects, a memory reading and the started home window.
 * useSandbox has to come before startApplication, because it only changes the environment, and
 * folders looked up earlier would stay outside the sandbox. makeProject needs neither and builds
 * its project in memory.
 */
#include "bench_projects.h"
#include "platform/multi_window_service.h"
#include "ui/base/app_start.h"
#include "ui/base/app_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>

namespace qvbench {

using model::Project;
using model::WidgetNode;
using model::WidgetType;

bool useSandbox(QTemporaryDir& sandbox)
{
    if (!sandbox.isValid())
        return false;
    for (const char* dir : {"home", "config", "data", "cache"})
        QDir(sandbox.path()).mkpath(QString::fromLatin1(dir));
    qputenv("HOME", (sandbox.path() + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (sandbox.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (sandbox.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (sandbox.path() + QStringLiteral("/cache")).toLocal8Bit());
    return true;
}

Project makeProject(const QString& name, int pages, int perPage, int hosts, int devices, int commands, Layout layout)
{
    Project p(name, 1280, 800, 0, QString(), QStringLiteral("2026-01-01 10:00"));
    // The constructor brings a page of its own; without this the project would have one more than
    // `pages`.
    p.widgetNodeList.clear();
    const WidgetType kinds[] = {WidgetType::text, WidgetType::button, WidgetType::image, WidgetType::slider,
                                WidgetType::container, WidgetType::video};
    for (int i = 0; i < pages; ++i) {
        auto page = WidgetNode::create(WidgetType::page, 1280, 800, 0, 0, i == 0, QStringLiteral("Page%1").arg(i + 1));
        page->isExpanded = true;
        for (int k = 0; k < perPage; ++k) {
            const WidgetType kind = kinds[k % 6];
            // Apart steps 50 by 30 around 40 by 20 elements, so k = 27 lies at (100, 30) with gaps
            // of 10. Crowded steps 21 by 13, so neighbours overlap, and k = 4999 lands at y =
            // 1079, below the 800-high page.
            auto n = layout == Layout::apart ? WidgetNode::create(kind, 40, 20, (k % 25) * 50.0, (k / 25) * 30.0)
                                             : WidgetNode::create(kind, 40, 20, (k % 60) * 21.0, (k / 60) * 13.0);
            n->parentId = page->id;
            n->name = QStringLiteral("Element%1").arg(k + 1);
            if (kind == WidgetType::text)
                n->text = QStringLiteral("Label %1").arg(k);
            // Each container adds a nested text beyond `perPage`: 250 elements include 41
            // containers, so the page holds 291 nodes below it.
            if (kind == WidgetType::container) {
                auto inner = WidgetNode::create(WidgetType::text, 16, 8, 2, 4);
                inner->parentId = n->id;
                n->children.push_back(inner);
            }
            page->children.push_back(n);
        }
        p.widgetNodeList.push_back(page);
    }
    p.hostList.clear();
    for (int h = 0; h < hosts; ++h) {
        model::Host host = model::Host::defaultHost();
        host.name = QStringLiteral("Host%1").arg(h + 1);
        host.isSelect = h == 0;
        for (int d = 0; d < devices; ++d) {
            model::Device device({.name = QStringLiteral("Device%1").arg(d + 1), .interfaceType = QStringLiteral("1"),
                                  .port = QStringLiteral("5000")});
            // Ids run on across hosts and devices, so none repeats: with 10 devices of 100
            // commands, h = 1, d = 2, c = 3 gives 1204.
            for (int c = 0; c < commands; ++c)
                device.commands.emplace_back(model::CommandInfo::Init{
                    .commandId = QString::number((h * devices + d) * commands + c + 1),
                    .deviceName = device.name,
                    .commandName = QStringLiteral("Command %1").arg(c + 1),
                    .protocolContent = QStringLiteral("AA BB CC %1").arg(c, 2, 16, QLatin1Char('0'))});
            host.deviceList.push_back(std::move(device));
        }
        p.hostList.push_back(std::move(host));
    }
    return p;
}

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The kernel gives this line in kB: "VmRSS: 204800 kB" becomes 200. Without such a line the
    // result is 0, as when the file cannot be opened.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

ui::AppWindow* startApplication(platform::MultiWindowService& windows, bool quiet)
{
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    // QApplication takes the user's locale on Unix, where a decimal comma would change how C
    // functions read numbers, so this has to follow its construction.
    std::setlocale(LC_NUMERIC, "C");
    if (quiet)
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QStringList args;
    args << QCoreApplication::applicationFilePath();
    ui::startApplication(args, windows, nullptr, net::NetEnvironment::production());
    // The cast also gives null for a missing handle or one of another type.
    auto* handle = dynamic_cast<ui::AppWindowHandle*>(windows.handle(platform::MultiWindowService::kHomeWindowId));
    return handle ? handle->window() : nullptr;
}

} // namespace qvbench
