// Every dialog's text stands at the line height the other dialogs use, in both languages: the
// firmware dialog's note (14 pixels at its font's own line height) is the measure, and each
// confirmation (deleting a command, the marked commands, a device or a host; uploading the
// library; closing the firmware dialog; saving before a project goes; replacing a project file;
// a message with one button) shows its text in that size, its lines as far apart as the note's
// and its title beside it in the titles' size, as the window shows them.
#include "screen_fixture.h"

#include "core/edit/new_project_request.h"
#include "core/framework/window_context.h"
#include "support/async_wait.h"
#include "support/idle_work.h"
#include "support/shown_picture.h"
#include "ui/base/modal_overlay.h"
#include "ui/command_fixture.h"
#include "ui/pages/command/command_page.h"
#include "ui/pages/edit_project/edit_project_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <any>

namespace {

using namespace qvtest;
using Json = nlohmann::ordered_json;

// How a label's text is drawn: its lines, their pitch (top to top) where there are two or more.
struct DrawnText {
    int lines = 0;
    int pitch = 0;
};

DrawnText drawnText(const QLabel* label)
{
    const QImage shown = shownPicture(label);
    if (shown.isNull())
        return {};
    const QRgb background = shown.pixel(0, 0);
    const auto runs = inkedRowRuns(shown, [background](QRgb c) {
        return std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background))
            + std::abs(qBlue(c) - qBlue(background)) > 120;
    });
    DrawnText out;
    out.lines = int(runs.size());
    if (runs.isEmpty())
        return out;
    if (runs.size() > 1)
        out.pitch = qRound(double(runs.back().first - runs.front().first) / double(runs.size() - 1));
    return out;
}

// The pitch of the label's lines where its font sets them at its own line height (the glyphs of
// another script, drawn from a font of their own, bring that font's height): top to top of the
// first two lines the label's width makes; 0 for one line.
int naturalPitch(const QLabel* label)
{
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<qreal> tops;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        line.setPosition(QPointF(0, tops.isEmpty() ? 0 : tops.back() + layout.lineAt(tops.size() - 1).height()));
        tops << line.y();
    }
    layout.endLayout();
    return tops.size() > 1 ? qRound(tops.at(1) - tops.at(0)) : 0;
}

struct DialogText : ScreenTest {
    QString language;
    // The firmware dialog's note's text size.
    int noteSize = 0;

    std::string where(const char* what) const { return std::string(what) + " in " + language.toStdString(); }

    // The label's lines drawn as far apart as its font sets them, none cut.
    void expectNaturalLines(const QLabel* label, const char* what)
    {
        const DrawnText drawn = drawnText(label);
        const int pitch = naturalPitch(label);
        ASSERT_GE(drawn.lines, 1) << where(what) << ": no text drawn";
        EXPECT_EQ(drawn.lines > 1, pitch > 0) << where(what) << ": " << drawn.lines << " lines drawn";
        if (drawn.lines > 1)
            EXPECT_NEAR(drawn.pitch, pitch, 1) << where(what) << ": lines " << drawn.pitch << " px apart, not " << pitch;
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << where(what) << ": a line cut";
    }

    // The confirmation `open` shows over `window`: its text in the note's size and at the note's
    // line height, its title in 16; then left by the button `leave` (one that changes nothing).
    void expectConfirmationText(QWidget* window, const char* what, const std::function<std::any()>& open, int leave)
    {
        const std::any running = open(); // the task waiting for the choice, kept until it is made
        ui::ModalOverlay* dialog = shownDialog(window, "confirmDialog");
        ASSERT_TRUE(dialog) << where(what) << ": no confirmation";
        auto* text = dialog->findChild<QLabel*>(QStringLiteral("confirmText"));
        auto* title = dialog->findChild<QLabel*>(QStringLiteral("confirmTitle"));
        ASSERT_TRUE(text && text->isVisible()) << where(what);
        EXPECT_EQ(text->font().pixelSize(), noteSize) << where(what);
        expectNaturalLines(text, what);
        if (title) {
            EXPECT_EQ(title->font().pixelSize(), 16) << where(what);
            EXPECT_FALSE(title->font().bold()) << where(what);
        }
        auto* button = dialog->findChild<QAbstractButton*>(QStringLiteral("confirmButton%1").arg(leave));
        ASSERT_TRUE(button) << where(what);
        // The buttons are of the other dialogs' size, their texts whole.
        EXPECT_GE(button->height(), 30) << where(what);
        EXPECT_GE(button->width(), std::max(80, button->fontMetrics().horizontalAdvance(button->text()) + 16))
            << where(what);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return dialog->isFinished() || !dialog->isVisible(); })) << where(what);
        settle();
    }
};

TEST_P(DialogText, EveryDialogsTextStandsAtTheLineHeightTheOtherDialogsUse)
{
    for (const QString& lang : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
        language = lang;
        ui::AppWindow* home = startHome(language);
        ASSERT_TRUE(home);
        auto* main = home->findChild<ui::MainPage*>();
        auto logic = home->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
        logic->toEditProjectPage(project());
        ASSERT_TRUE(waitUntil([&] { return main->editPage() && main->editPage()->isVisible(); }));

        // The command window, on a library with two hosts and a marked command.
        model::Host hall = cmdtest::host(QStringLiteral("Hall"), true);
        hall.deviceList.at(0).isSelect = false;
        hall.deviceList.at(1).isSelect = true;
        hall.deviceList.at(1).commands.at(0).isSelect = true;
        const Json arg = {{"pageName", "startCommandWindowPage"},
                          {"project", cmdtest::project({hall, cmdtest::host(QStringLiteral("Lobby"))})
                                          .toJsonText()
                                          .toStdString()}};
        ui::AppWindow* commandWindow = openedWindow(
            [&] { ASSERT_TRUE(logic->showNewWindow(QString::fromStdString(arg.dump()), {1366, 728}, false)); });
        ASSERT_TRUE(commandWindow);
        auto commands = commandWindow->findChild<ui::CommandPage*>()->logic();
        ASSERT_TRUE(commands);

        // The measure: the firmware dialog's note, drawn at its font's own line height.
        commands->showFirmwareUpgradeDialog();
        ui::ModalOverlay* firmware = shownDialog(commandWindow, "firmwareStatus");
        ASSERT_TRUE(firmware) << where("the firmware dialog");
        auto* note = firmware->findChild<QLabel*>(QStringLiteral("firmwareStatus"));
        ASSERT_TRUE(note);
        noteSize = note->font().pixelSize();
        EXPECT_EQ(noteSize, 14) << where("the firmware note");
        expectNaturalLines(note, "the firmware note");
        firmware->close();
        settle();

        const QString device = commands->getHost()->deviceList.at(1).id;
        const QString command = commands->commandList()->at(1).uniqueCode;
        const quint64 lobby = commands->hostList()->at(1).sessionKey;
        const auto keep = [](QCoro::Task<> task) { return std::any(std::make_shared<QCoro::Task<>>(std::move(task))); };
        expectConfirmationText(commandWindow, "deleting a command", [&] { return keep(commands->deleteCommand(command)); }, 0);
        expectConfirmationText(commandWindow, "deleting the marked commands", [&] { return keep(commands->batchDelete()); }, 0);
        expectConfirmationText(commandWindow, "deleting a device", [&] { return keep(commands->deleteDevice(device)); }, 0);
        expectConfirmationText(commandWindow, "deleting a host", [&] { return keep(commands->deleteHost(lobby)); }, 0);
        expectConfirmationText(commandWindow, "uploading the library",
                               [&] { return keep(commands->uploadCommand(nullptr)); }, 0);
        expectConfirmationText(
            commandWindow, "closing the firmware dialog while it writes",
            [&] {
                return std::any(std::make_shared<QCoro::Task<std::optional<bool>>>(commands->showContentDialog(
                    QStringLiteral("firmware_view_update_title"), QStringLiteral("firmware_view_close_tips"))));
            },
            0);
        commandWindow->close();
        settle();

        // The home window's: saving before the project goes (left by Discard), replacing a file
        // (by Cancel), a message with one button, as the user guide's failure shows.
        auto edit = editLogic();
        ASSERT_TRUE(edit);
        // Once the screen's first save has ended (it would find the project saved).
        ASSERT_TRUE(waitForIdleWork());
        edit->value().isModified = true;
        expectConfirmationText(home, "saving before the project goes", [&] {
            return std::any(std::make_shared<QCoro::Task<edit::ConfirmSaveResult>>(edit->confirmSave()));
        }, 1);
        expectConfirmationText(home, "replacing a project file", [&] {
            return std::any(std::make_shared<QCoro::Task<bool>>(edit::confirmReplaceProjectFile(home->context().ui())));
        }, 1);
        expectConfirmationText(home, "a message", [&] {
            framework::ConfirmRequest request;
            request.title = QStringLiteral("main_user_guide_open_fail_title");
            request.content = QStringLiteral("edit_project_page_save_dialog_content");
            request.buttons = {QStringLiteral("main_user_guide_open_fail_ok")};
            request.primaryButton = 0;
            return std::any(std::make_shared<QCoro::Task<int>>(home->context().ui()->confirm(request)));
        }, 0);
        edit->value().isModified = false;

        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogText, ::testing::Values(kScreens[0], kScreens[7]), screenCaseName);

} // namespace
