// Tour step of the command window's upload of a large command library: the wait counts the
// pieces sent. The step opens a window of its own on a project of its own and hides it after.
#include "core/i18n/language_utils_mixin.h"
#include "core/model/project.h"
#include "platform/multi_window_service.h"
#include "support/fake_host_controller.h"
#include "tour/tour.h"
#include "tour/tour_fakes.h"
#include "ui/base/app_window.h"
#include "ui/base/spinner_overlay.h"
#include "ui/pages/command/command_page.h"
#include <QAbstractButton>
#include <QPointer>
#include <memory>

using tour::Shot;

namespace {

// A hall's projector with a library of 800 commands, behind a host on 127.0.0.1.
model::Project largeLibrary(quint16 hostPort)
{
    model::ControllerInfo::Init info;
    info.controllertype = QStringLiteral("6004");
    info.ip = QStringLiteral("127.0.0.1");
    info.port = QString::number(hostPort);
    info.name = QStringLiteral("QV-H310");

    model::Device projector = tour::serialProjector();
    for (int i = 1; i <= 800; ++i) {
        model::CommandInfo::Init c;
        c.commandId = QString::number(i);
        c.deviceName = projector.name;
        c.commandName = QStringLiteral("预设 %1").arg(i);
        c.protocolType = 1;
        c.protocolContent = QStringLiteral("AA 55 02 %1 BB").arg(i % 256, 2, 16, QLatin1Char('0')).toUpper();
        projector.commands.push_back(model::CommandInfo(std::move(c)));
    }
    model::Device combination = model::Device::combinationCommand();
    combination.isSelect = false;
    model::Host hall(QStringLiteral("Hall A"), model::ControllerInfo(info), {combination, projector}, true);
    return model::Project(QStringLiteral("Conference centre"), 1024, 600, 0, QString(), QString(), {}, {hall});
}

} // namespace

QV_TOUR_STEP(575, "command-upload-progress",
             "CmdUpdate of a library of 800 commands: the wait shows the pieces sent of the total")
{
    // The host takes every piece at once but holds its answer to the 61st for a moment, long
    // enough for the picture; then it refuses the rest, so that the step hands no project back
    // to the home window. It outlives the step: the picture is taken once the step has returned.
    static std::unique_ptr<qvtest::FakeHostController> host;
    host = std::make_unique<qvtest::FakeHostController>();
    host->setHandler([](const std::optional<qvtest::FakeHostController::Json>& req, int i) {
        auto answer = qvtest::FakeHostController::send(qvtest::FakeHostController::reply(*req, i > 60 ? "9" : "200"));
        if (i == 60) {
            answer.writes.prepend(QByteArray());
            answer.pauseMs = 3000;
        }
        return answer;
    });
    const QString stored = i18n::LanguageUtilsMixin::getCurrentLanguageName();
    i18n::LanguageUtilsMixin::changeLanguage(QStringLiteral("zh_CN"), nullptr);
    const nlohmann::ordered_json arg = {{"pageName", "startCommandWindowPage"},
                                        {"project", largeLibrary(host->tcpPort()).toJsonText().toStdString()}};
    auto controller = tour.windows().createWindow(QString::fromStdString(arg.dump()));
    i18n::LanguageUtilsMixin::changeLanguage(stored, nullptr);
    if (!controller)
        co_return Shot::fail(QStringLiteral("the command window did not open"));
    controller->setFrame(QRect(0, 0, 1366, 728));
    controller->show();
    QPointer<QWidget> window = tour.window(controller->windowId());
    co_await tour.waitUntil([&window] { return window && window->isVisible() && window->findChild<ui::CommandPage*>(); });
    co_await tour.settle(300);
    QWidget* upload = window ? tour.find(QStringLiteral("cmdUpdateButton"), window) : nullptr;
    if (!upload)
        co_return Shot::fail(QStringLiteral("no CmdUpdate button"));
    tour.click(upload);
    co_await tour.waitUntil([&tour, &window] { return tour.find(QStringLiteral("confirmButton1"), window) != nullptr; });
    QWidget* confirm = tour.find(QStringLiteral("confirmButton1"), window);
    if (!confirm)
        co_return Shot::fail(QStringLiteral("no confirmation"));
    tour.click(confirm);
    if (!co_await tour.waitUntil([] { return host->requests.size() > 60; }, 20000))
        co_return Shot::fail(QStringLiteral("the upload did not reach the 61st piece"));
    auto* spinner = window->findChild<ui::SpinnerOverlay*>();
    if (!spinner || spinner->text().isEmpty())
        co_return Shot::fail(QStringLiteral("the wait shows no progress"));
    // The window goes once the upload has ended, so that it lies under no later step's window.
    QObject::connect(spinner, &QObject::destroyed, window, [window] {
        if (window)
            window->hide();
    });
    co_await tour.settle(300);
    co_return Shot::of(window);
}
