/*
 * Sets up the fixed conditions the tour's steps run under: networks that reach only permitted
 * addresses, sample files, model data and waits for windows. Both networks pass through one
 * builder that copies the production environment and fences it with an address test; they differ
 * in that test and in the address they bind. The model builders nest: a host takes a projector,
 * which takes the commands a step made. The coroutines drive the running application through Tour
 * and look widgets up after a wait, since menus and windows appear only once the event loop has
 * run.
 */
#include "tour/tour_fakes.h"

#include "tour/tour.h"
#include "core/model/device.h"
#include "ui/pages/main/create_project/create_project_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/welcome_page.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QNetworkInterface>
#include <QPainter>

namespace tour {

namespace {

// An environment whose every destination passes `allowed`: UDP bound to `computer`, local ports
// picked freely, the host search's broadcast to `firstHost`, the panel search's broadcast to
// `firstPanel` and its multicast to `secondPanel`, no subnet scan.
std::shared_ptr<net::NetEnvironment> fencedNetwork(const QHostAddress& computer, const QHostAddress& firstHost,
                                                   const QHostAddress& firstPanel, const QHostAddress& secondPanel,
                                                   std::function<bool(const QHostAddress&)> allowed)
{
    // A copy, so the production values stay as they are; what is not set below, such as
    // `hostRemotePort`, keeps its production value until the caller changes it.
    auto env = std::make_shared<net::NetEnvironment>(*net::NetEnvironment::production());
    env->bindAddress = computer;
    // Port 0 lets the system pick a free port at bind time, so a client does not compete for a
    // fixed port with a fake on the same machine.
    env->hostLocalPort = 0;
    env->hostBroadcastTarget = firstHost;
    env->panelLocalPort = 0;
    env->multicastGroup = QHostAddress();
    env->multicastTarget = secondPanel;
    env->multicastRepeatCount = 10;
    env->wifiAddress = [] { return QString(); };
    env->panelBroadcastTarget = [firstPanel](const QString&) { return firstPanel; };
    env->scanTargets = [](const QString&) { return QList<QString>(); };
    // The same test guards both forms of a destination, text here and address below. Text that is
    // no IP address, such as a host name, becomes a null address, which neither fence lets
    // through.
    env->unicastFilter = [allowed](const QString& a) { return allowed(QHostAddress(a)); };
    env->destinationGuard = allowed;
    return env;
}

bool onLoopback(const QHostAddress& a)
{
    bool v4 = false;
    const quint32 ip = a.toIPv4Address(&v4);
    return v4 && (ip >> 24) == 127;
}

} // namespace

std::shared_ptr<net::NetEnvironment> loopbackNetwork(const QHostAddress& firstPanel, const QHostAddress& secondPanel)
{
    const QHostAddress local(QHostAddress::LocalHost);
    return fencedNetwork(local, local, firstPanel, secondPanel, &onLoopback);
}

std::shared_ptr<net::NetEnvironment> siteNetwork(const QHostAddress& firstHost, const QHostAddress& firstPanel,
                                                 const QHostAddress& secondPanel, QString* why)
{
    // The computer's own address with the subnet's length, as tour.sh gave it to the loopback.
    const QString site = qEnvironmentVariable("QV_TOUR_SITE_NETWORK");
    const QHostAddress computer(site.section(QLatin1Char('/'), 0, 0));
    const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(site);
    if (computer.isNull() || subnet.first.isNull() || subnet.first.protocol() != QAbstractSocket::IPv4Protocol) {
        *why = QStringLiteral("no site network (run the guide through scripts/tour.sh --guide)");
        return nullptr;
    }
    // One interface without the loopback flag is enough to refuse, whether or not it is up. An
    // ordinary machine with a network card therefore never gets this network.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!(i.flags() & QNetworkInterface::IsLoopBack)) {
            *why = QStringLiteral("the interface %1 leads out of this namespace: no site network here").arg(i.name());
            return nullptr;
        }
    }
    // Holds `subnet` by value because the environment keeps this test after the function has
    // returned.
    const auto onSite = [subnet](const QHostAddress& a) { return a.isInSubnet(subnet) || onLoopback(a); };
    if (!onSite(firstHost) || !onSite(firstPanel) || !onSite(secondPanel)) {
        *why = QStringLiteral("the fakes' addresses lie outside the site network");
        return nullptr;
    }
    return fencedNetwork(computer, firstHost, firstPanel, secondPanel, onSite);
}

QString writeFirmwareFile(const QString& path)
{
    QByteArray b(512 * 24, char(0x5A));
    // The controller type goes in low byte first: 6004 is 0x1774, so byte 18 is 0x74 and byte 19
    // is 0x17.
    b[18] = char(6004 & 0xFF);
    b[19] = char(6004 >> 8);
    // The length must be given: the data starts with a zero byte, and without it the array would
    // end there and be empty.
    const QByteArray version("\x00\x04\x02\x00", 4);
    for (int i = 0; i < 4; ++i)
        b[23 + i] = version[i];
    const QByteArray time("2026-02-18 14:05:33");
    // The 19 characters fill bytes 39 to 57, without a terminating zero.
    for (int i = 0; i < 19; ++i)
        b[39 + i] = time[i];
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(b);
    return path;
}

void writeLargePicture(const QString& path)
{
    QImage image(1600, 1000, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1600, 1000);
    g.setColorAt(0, QColor(0x28, 0x5F, 0x94));
    g.setColorAt(1, QColor(0x74, 0x60, 0xEE));
    p.fillRect(image.rect(), g);
    p.end();
    // For PNG, quality 100 means no compression, so the file holds about 1600 x 1000 x 4 =
    // 6,400,000 bytes. Compressed, a smooth gradient would shrink and upload too quickly.
    image.save(path, "PNG", 100);
}

QCoro::Task<ui::CreateProjectPage*> shownCreateWindow(Tour& tour, std::function<bool(const ui::CreateProjectPage&)> ready,
                                                     int settleMs)
{
    ui::CreateProjectPage* found = nullptr;
    // Captures by reference, as Tour::waitUntil asks; `found` and `ready` live in this coroutine's
    // frame for the whole wait.
    co_await tour.waitUntil([&] {
        // Cleared at each poll, so a page that matched earlier but no longer does is not returned.
        // If several windows match, the last one in the order of `windowIds` wins.
        found = nullptr;
        for (int id : tour.windowIds()) {
            QWidget* w = tour.window(id);
            if (id == 0 || !w || !w->isVisible())
                continue;
            auto* page = w->findChild<ui::CreateProjectPage*>();
            // `ready` is asked only once the folder is filled in, so it may rely on `savePath`
            // being set.
            if (page && !page->logic()->value().savePath.isEmpty() && ready(*page))
                found = page;
        }
        return found != nullptr;
    });
    co_await tour.settle(settleMs);
    co_return found;
}

model::Device serialProjector()
{
    model::Device::Init p;
    p.name = QStringLiteral("Projector");
    p.interfaceType = QStringLiteral("com");
    p.interfaceNum = QStringLiteral("COM-1");
    p.baudRate = QStringLiteral("9600");
    p.portParity = QStringLiteral("N");
    p.stopBits = QStringLiteral("1");
    model::Device projector(p);
    projector.isSelect = true;
    return projector;
}

// Looks the page up anew at each call, so it also works after Tour::restartApplication has
// replaced the windows; a pointer kept from before that does not.
ui::MainPage* mainPage(Tour& tour)
{
    QWidget* home = tour.window(0);
    return home ? home->findChild<ui::MainPage*>() : nullptr;
}

QCoro::Task<bool> chooseLanguageFromMenu(Tour& tour, const char* entryName)
{
    tour.closePopups();
    tour.click(tour.find(QStringLiteral("menuTitleSetting")));
    // Tour::find sees visible widgets only, so each menu needs time to open before its entry is
    // looked up.
    co_await tour.settle(200);
    tour.click(tour.find(QStringLiteral("menuItemLanguage")));
    co_await tour.settle(200);
    QWidget* entry = tour.find(QString::fromLatin1(entryName));
    if (!entry)
        co_return false;
    // The name belongs to a widget inside the menu row; the click goes to the centre of its
    // parent. True means the entry was clicked, not that the language was checked.
    tour.click(entry->parentWidget());
    co_await tour.settle(300);
    co_return true;
}

QCoro::Task<Shot> emptyWelcomeShot(Tour& tour)
{
    ui::MainPage* page = mainPage(tour);
    if (!page || !page->welcomePage())
        co_return Shot::fail(QStringLiteral("no welcome page"));
    co_await tour.waitUntil([&] { return page->welcomePage()->emptyView()->isVisible(); });
    co_await tour.settle(300);
    co_return Shot::of(page);
}

model::CommandInfo projectorCommand(const char* id, const char* name, int type, const char* content)
{
    model::CommandInfo::Init init;
    init.commandId = QString::fromLatin1(id);
    init.deviceName = QStringLiteral("Projector");
    init.commandName = QString::fromLatin1(name);
    init.protocolType = type;
    init.protocolContent = QString::fromLatin1(content);
    return model::CommandInfo(std::move(init));
}

model::Host hallWithProjector(std::vector<model::CommandInfo> commands)
{
    model::Device projector = serialProjector();
    projector.commands = std::move(commands);
    model::Device combination = model::Device::combinationCommand();
    // Leaves the projector as the only selected device of the host.
    combination.isSelect = false;
    model::ControllerInfo::Init info;
    info.controllertype = QStringLiteral("6004");
    info.ip = QStringLiteral("127.0.0.1");
    info.name = QStringLiteral("QV-H310");
    return model::Host(QStringLiteral("Hall A"), model::ControllerInfo(info), {combination, projector}, true);
}

} // namespace tour
