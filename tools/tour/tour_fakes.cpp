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
    auto env = std::make_shared<net::NetEnvironment>(*net::NetEnvironment::production());
    env->bindAddress = computer;
    env->hostLocalPort = 0;
    env->hostBroadcastTarget = firstHost;
    env->panelLocalPort = 0;
    env->multicastGroup = QHostAddress();
    env->multicastTarget = secondPanel;
    env->multicastRepeatCount = 10;
    env->wifiAddress = [] { return QString(); };
    env->panelBroadcastTarget = [firstPanel](const QString&) { return firstPanel; };
    env->scanTargets = [](const QString&) { return QList<QString>(); };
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
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!(i.flags() & QNetworkInterface::IsLoopBack)) {
            *why = QStringLiteral("the interface %1 leads out of this namespace: no site network here").arg(i.name());
            return nullptr;
        }
    }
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
    b[18] = char(6004 & 0xFF);
    b[19] = char(6004 >> 8);
    const QByteArray version("\x00\x04\x02\x00", 4);
    for (int i = 0; i < 4; ++i)
        b[23 + i] = version[i];
    const QByteArray time("2026-02-18 14:05:33");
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
    image.save(path, "PNG", 100);
}

QCoro::Task<ui::CreateProjectPage*> shownCreateWindow(Tour& tour, std::function<bool(const ui::CreateProjectPage&)> ready,
                                                     int settleMs)
{
    ui::CreateProjectPage* found = nullptr;
    co_await tour.waitUntil([&] {
        found = nullptr;
        for (int id : tour.windowIds()) {
            QWidget* w = tour.window(id);
            if (id == 0 || !w || !w->isVisible())
                continue;
            auto* page = w->findChild<ui::CreateProjectPage*>();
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

ui::MainPage* mainPage(Tour& tour)
{
    QWidget* home = tour.window(0);
    return home ? home->findChild<ui::MainPage*>() : nullptr;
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

} // namespace tour
