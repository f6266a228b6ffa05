#pragma once
// The story the user guide's pictures tell, shared by its steps files: the site's fakes, what the
// story keeps from step to step, and the helpers that find and crop what a step shows.
#include "core/net/net_environment.h"
#include "core/model/project.h"
#include "support/fake_host_controller.h"
#include "support/fake_touch_panel.h"
#include "tour/tour.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <initializer_list>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

namespace edit {
class EditProjectLogic;
}
namespace ui {
class EditProjectPage;
class Toast;
}

namespace guide_story {

using tour::Shot;
using model::HandleEvent;
using model::TriggerEvent;
using model::WidgetNodePtr;
using model::WidgetType;
using Json = nlohmann::ordered_json;

// The site: the computer at .10, the gateway at .1, two hosts and two touch panels.
inline const QString kHost = QStringLiteral("192.168.1.199");
inline const QString kSecondHost = QStringLiteral("192.168.1.200");
inline const QString kGateway = QStringLiteral("192.168.1.1");
inline const QString kPanelOne = QStringLiteral("192.168.1.201");
inline const QString kPanelTwo = QStringLiteral("192.168.1.202");
constexpr quint16 kHostTcpPort = 5005;
constexpr quint16 kHostUdpPort = 5008;

// What the story keeps from step to step.
struct Story {
    std::shared_ptr<net::NetEnvironment> env;
    std::unique_ptr<qvtest::FakeHostController> host;
    std::unique_ptr<qvtest::FakeTouchPanel> panelOne;
    std::unique_ptr<qvtest::FakeTouchPanel> panelTwo;
    bool hostSilent = false;   // the host stops answering commands (a time-out)
    bool keepLearning = false; // the host is still learning an infrared code
    QPointer<QWidget> commandWindow;
    // The elements of the design.
    qint64 title = 0, projectorOn = 0, nextPage = 0, scenes = 0, picture = 0, panel = 0, volume = 0;
};

Story& story();

// Every destination of the story lies on the site network of the private namespace: the host
// search and the host's own replies, the panel search (its broadcast to the first panel, its
// multicast to the second) and the uploads. Gives "" or why the site is not there.
QString setUpNetwork(tour::Tour& tour);

ui::EditProjectPage* editPage(tour::Tour& t);

edit::EditProjectLogic* editLogic(tour::Tour& t);

QWidget* named(tour::Tour& t, const QString& name, const QWidget* within = nullptr);

// Runs until a widget named `name` is shown (in any window, popups included).
QCoro::Task<bool> shows(tour::Tour& t, QString name, int timeoutMs);

// The home window's part a picture shows, in global coordinates.
QRect globalRect(const QWidget* w);

// The dialog's frame (the modal dialog holds the content), or the content itself.
QWidget* dialogFrameOf(QWidget* content);

Shot areaOf(const QRect& r, int margin = 0);

QRect withPopups(tour::Tour& t, QRect area);

// The toast shown over `window`, once it has faded in.
QCoro::Task<ui::Toast*> shownToast(tour::Tour& t, QWidget* window, int timeoutMs = 6000);

// An earlier step's toast would stand in the next picture.
QCoro::Task<> toastsGone(tour::Tour& t, QWidget* window);

QCoro::Task<bool> openTitleMenu(tour::Tour& t, const char* title);

// Presses a menu entry (the entry's box carries the name; its parent takes the press).
bool pressEntry(tour::Tour& t, const QString& name);

void typeInto(tour::Tour& t, QWidget* field, const QString& text, bool commit = false);

// The window the user types into is the active one: side windows that came and went may have
// left none active, and without a window manager nothing hands the activation back.
QCoro::Task<> activate(tour::Tour& t, QWidget* widget);

// As a user types into a panel's field: a click into it first, the typing once the panel has
// taken note of the focus.
QCoro::Task<> clickAndType(tour::Tour& t, QWidget* field, QString text);

QPoint viewportPoint(ui::EditProjectPage* p, QPointF pagePoint);

// Drags a palette tile so that its image's corner lands on the page point; the button stays held
// when `release` is false (the picture of the drag).
QCoro::Task<bool> dragTile(tour::Tour& t, ui::EditProjectPage* p, WidgetType kind, QPointF pagePoint, bool release);

WidgetNodePtr node(tour::Tour& t, qint64 id);

// The newest element of the kind on the focus page (the one a drop just made).
WidgetNodePtr newest(edit::EditProjectLogic* l, WidgetType kind, const std::vector<qint64>& known);

QRect elementRect(ui::EditProjectPage* p, const WidgetNodePtr& n);

QPoint centreOf(ui::EditProjectPage* p, const WidgetNodePtr& n);

// A picture of a meeting room's screen for the image element.
QString writePicture(const model::Project& project);

void styleButton(edit::EditProjectLogic* l, qint64 id, const QString& text, quint32 fill);

QRect unionOf(std::initializer_list<QRect> rects);

// The command-library window of the story, and a widget named `name` in it.
QWidget* commandWindow();
QWidget* inCommand(tour::Tour& t, const QString& name);

} // namespace guide_story
