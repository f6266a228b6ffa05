#pragma once
// What several tour steps set up alike: a network that stays on loopback, a firmware file, a
// picture large enough that an upload takes a moment, the home window's page, the waits for the
// welcome page and the create-project window, and a host with a projector.
#include "core/model/host.h"
#include "core/net/net_environment.h"

#include <qcoro/qcorotask.h>
#include <QHostAddress>
#include <QString>
#include <functional>
#include <memory>

namespace model {
class Device;
}

namespace ui {
class CreateProjectPage;
class MainPage;
}

namespace tour {

// Every destination in 127/8: host searches and direct links go to 127.0.0.1, the panel search
// broadcasts to `firstPanel` and multicasts to `secondPanel`, and local ports are picked freely.
// The caller points `hostRemotePort` at a fake host when it has one.
std::shared_ptr<net::NetEnvironment> loopbackNetwork(const QHostAddress& firstPanel, const QHostAddress& secondPanel);

// The user guide's site: the computer and hosts and panels beside it on one subnet, at the ports
// a real site uses. Only where scripts/tour.sh --guide made that network on the loopback of a
// private namespace (QV_TOUR_SITE_NETWORK holds the computer's address and the subnet's length,
// such as 192.168.1.10/24, and there is no interface but loopback, so nothing can leave the
// machine); otherwise null, and `why` says what is missing.
// Destinations outside 127/8 and that subnet are refused; a search's broadcast goes to the first
// host, the panel search's broadcast to `firstPanel` and its multicast to `secondPanel`.
std::shared_ptr<net::NetEnvironment> siteNetwork(const QHostAddress& firstHost, const QHostAddress& firstPanel,
                                                 const QHostAddress& secondPanel, QString* why);

// Writes a firmware file for the tour hosts' controller type (6004) at `path`: version 2.4.0,
// built 2026-02-18 14:05:33. Gives the path.
QString writeFirmwareFile(const QString& path);

// Writes a 1600 x 1000 gradient as an uncompressed PNG (about 6 MB) at `path`.
void writeLargePicture(const QString& path);

// The tours' projector on COM-1 (9600 baud, no parity, one stop bit), selected, without commands.
model::Device serialProjector();
// A command of the tour's projector ("Projector"); `type` 1 is hexadecimal, 0 a string.
model::CommandInfo projectorCommand(const char* id, const char* name, int type, const char* content);

// "Hall A", a QV-H310 (6004) at 127.0.0.1, selected: its combination device and a projector on
// COM-1 at 9600 baud, no parity, one stop bit, selected, holding `commands`.
model::Host hallWithProjector(std::vector<model::CommandInfo> commands);

class Tour;
struct Shot;

// The home window's page; nullptr before the home window exists.
ui::MainPage* mainPage(Tour& tour);

// Setting > Language > `entryName` ("menuEntryEnglish" or "menuEntryChinese"), clicked as the user
// does; whether the entry was there to click.
QCoro::Task<bool> chooseLanguageFromMenu(Tour& tour, const char* entryName);

// The home window once its welcome page shows the empty recent list and has settled.
QCoro::Task<Shot> emptyWelcomeShot(Tour& tour);

// The create-project window that is shown, once it has its default folder and `ready` holds for
// it, after `settleMs` more; nullptr when none comes within the tour's usual wait.
QCoro::Task<ui::CreateProjectPage*> shownCreateWindow(Tour& tour, std::function<bool(const ui::CreateProjectPage&)> ready,
                                                     int settleMs);

} // namespace tour
