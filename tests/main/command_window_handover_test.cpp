/*
 * Follows a project on its way to a separate command window and back to the editing screen. The
 * first test swaps the fixture's window factory for one that keeps the argument, then compares
 * three holders of the project: the screen's own, the window's records and the text written on
 * demand. The second sends the two returning messages straight to window 0 and checks model,
 * history, mask and saved file. In both, the order of edits and reads is what proves the point.
 */
#include "home_fixture.h"

#include "core/model/window_messages.h"

using namespace hometest;

// The command window opened from the editing screen takes its own records beside its argument,
// whose text is written only for a reader that asks; closed, it hands its project back as records.
TEST_F(HomeFixture, TheCommandWindowsArgumentIsWrittenOnlyWhenReadAndHoldsTheProjectAsOpened)
{
    startHome();
    showInEditingScreen(newProject(QStringLiteral("Library")));
    const QString nameAtOpening = edit->value().project->hostList.at(0).name;
    // Stays empty until the factory runs, so the check after the page is started also proves that
    // a window was asked for.
    std::optional<platform::WindowArgument> argument;
    int windowId = -1;
    windows.setWindowFactory([&](int id, const platform::WindowArgument& a) -> std::unique_ptr<platform::WindowHandle> {
        argument = a;
        windowId = id;
        opened.push_back(std::make_unique<RecordedWindow>());
        return std::make_unique<RecordingHandle>(opened.back().get());
    });
    edit->startCommandWindowPage();
    ASSERT_TRUE(argument);
    EXPECT_FALSE(argument->isWritten());
    EXPECT_EQ(argument->pageName(), model::messages::kStartCommandWindowPage);

    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // record type ends in the assertion. The pointer looks into `taken`, which must stay alive as
    // long as it is used.
    std::any taken = windows.takeRecords(windowId);
    auto* records = std::any_cast<model::messages::CommandWindowRecords>(&taken);
    ASSERT_TRUE(records && *records);
    EXPECT_NE(records->get(), edit->value().project.get());
    // Neither the window's edits of its copy nor the editing screen's reach the text read later.
    (*records)->hostList.at(0).name = QStringLiteral("In the window");
    // Both copies are renamed before text() is first called. A text built from either of them
    // would carry a new name and miss nameAtOpening.
    edit->value().project->hostList.at(0).name = QStringLiteral("On the screen");
    const Json arg = Json::parse(argument->text().toStdString());
    EXPECT_EQ(arg["pageName"], "startCommandWindowPage");
    const auto fromText = Project::fromJsonText(QString::fromStdString(arg["project"].get<std::string>()));
    ASSERT_TRUE(fromText);
    EXPECT_EQ(fromText->hostList.at(0).name, nameAtOpening);
}

TEST_F(HomeFixture, TheProjectHandedBackAsRecordsReplacesTheOpenOneWithoutItsText)
{
    startHome();
    showInEditingScreen(newProject(QStringLiteral("Returned")));
    // The second round starts from the project the first one handed back, so the history grows by
    // one step in each.
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close);
        const QString name = close ? QStringLiteral("Closed") : QStringLiteral("Uploaded");
        auto back = std::make_shared<Project>(edit->value().project->clone());
        back->hostList.at(0).name = name;
        const int historyBefore = edit->value().historySize();
        const auto* before = edit->value().project.get();
        int written = 0;
        // Raised before each message, so that the mask check below tells a message that clears it
        // from one that leaves it.
        home->showMask(true);
        const Json arguments = close ? Json::object() : Json{{"showMask", true}};
        ASSERT_TRUE(windows.invokeMethod(0, close ? QStringLiteral("closeCommandPage") : QStringLiteral("saveCommands"),
                                         arguments, model::messages::ReturnedProjectRecords(back), [&] {
                                             // Counts how often the text form is asked for; a
                                             // receiver that takes the records leaves it at 0.
                                             ++written;
                                             return model::messages::projectMessage(*back, !close);
                                         }));
        ASSERT_TRUE(qvtest::waitUntil([&] { return edit->value().project.get() != before; }));
        EXPECT_EQ(written, 0);
        EXPECT_EQ(edit->value().project->hostList.at(0).name, name);
        EXPECT_EQ(edit->value().historySize(), historyBefore + 1);
        EXPECT_EQ(home->value().isShowMask, !close); // the upload's message keeps the mask up
        // Saved as the text would have been.
        ASSERT_TRUE(qvtest::waitForIdleWork());
        const auto file = storage::FileConfig::readProjectNow(storage::FileConfig::getProjectFilePath(*edit->value().project));
        ASSERT_TRUE(file);
        EXPECT_EQ(file->hostList.at(0).name, name);
    }
}
