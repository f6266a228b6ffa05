/*
 * Covers the create-project form at two levels. The validation tests call validateCreateProject
 * with plain form values and look at the first failure or at the message a valid form yields. The
 * logic tests run the form's logic in a window context of its own and collect what reaches window
 * 0 in `received`. Those messages are queued, so a test first waits for one and then drains the
 * events before it counts.
 */
#include "home_fixture.h"

#include "core/i18n/language_text.h"

#include "ui/pages/main/create_project/create_project_logic.h"
#include "ui/pages/main/create_project/create_project_validation.h"

using namespace hometest;
using ui::CreateProjectForm;
using ui::validateCreateProject;

TEST(CreateProjectValidation, FirstFailureOfTheFieldsFromTheTop)
{
    const QString range = QStringLiteral("The width and height must be whole numbers from 1 to 10000.");
    // The rows pin the order of the checks as well as the limits: with all three fields empty the
    // name is reported, and a bad name wins over missing sizes. 1 and 10000 pass while 0 and 10001
    // fail, and "0800" passes because leading zeros do not change the number.
    const struct {
        const char* name;
        const char* width;
        const char* height;
        QString failure; // the English text; "" for a pass
    } cases[] = {
        {"", "", "", "Please enter the project name"},
        {"", "800", "600", "Please enter the project name"},
        {"Demo", "", "", "Please enter the project width"},
        {"Demo", "800", "", "Please enter the project height"},
        {"Demo", "0", "600", range}, // a 0 x 0 page takes no drop
        {"Demo", "10001", "600", range},
        {"Demo", "800", "0", range},
        {"Demo", "99999999999999999999999", "600", range}, // more digits than 64 bits hold
        // Storage refuses the name, and says why.
        {"a/b", "800", "600", "Invalid project name: The name must not contain \"\\\" or \"/\"."},
        {"   ", "800", "600", "Invalid project name: The name must not end with a dot or a blank."},
        {"Demo.", "", "", "Invalid project name: The name must not end with a dot or a blank."}, // the name comes first
        {"nul", "800", "600", "Invalid project name: The name \"nul\" is reserved by the system."},
        {"Demo", "1", "10000", ""},
        {"Demo", "0800", "0600", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.width + "|" + c.height);
        CreateProjectForm form;
        form.nameText = QString::fromLatin1(c.name);
        form.widthText = QString::fromLatin1(c.width);
        form.heightText = QString::fromLatin1(c.height);
        form.folder = QStringLiteral("D:\\work");
        const auto verdict = validateCreateProject(form);
        // A pass has an empty failure, which reads as "" in English too, so the same comparison
        // serves both kinds of row.
        EXPECT_EQ(i18n::LanguageText::english(verdict.failure), c.failure);
        // Shown from the tables in either language, never as a fixed text.
        EXPECT_TRUE(verdict.ok() || i18n::LanguageText::isTableText(verdict.failure));
    }
    // Filled in the order name, width, height, folder, direction. The colon makes the name
    // unusable while both sizes are valid, so the name's reason is the one translated.
    CreateProjectForm chinese{QStringLiteral("a:b"), QStringLiteral("800"), QStringLiteral("600"), {}, 0};
    EXPECT_EQ(i18n::LanguageText::translate(validateCreateProject(chinese).failure, "zh_CN"),
              QString::fromUtf8("项目名称不可用：名称不能包含 < > : \" | ? * 中的任何字符。"));
    chinese.nameText = QStringLiteral("Demo");
    chinese.widthText = QStringLiteral("0");
    EXPECT_EQ(i18n::LanguageText::translate(validateCreateProject(chinese).failure, "zh_CN"),
              QString::fromUtf8("宽度和高度须为 1 到 10000 之间的整数。"));
}

TEST(CreateProjectValidation, TheMessageCarriesItsKeysInOrder)
{
    CreateProjectForm form{QStringLiteral("Lobby"), QStringLiteral("1280"), QStringLiteral("800"),
                           QStringLiteral("D:\\work"), 1};
    const auto verdict = validateCreateProject(form);
    ASSERT_TRUE(verdict.ok());
    // The whole dump is compared because looking up single keys would not notice a changed order.
    // It also shows that the sizes and the direction are written as numbers, not as the typed
    // strings. The doubled backslashes are JSON's escapes for single ones.
    EXPECT_EQ(verdict.message.dump(),
              R"({"projectName":"Lobby","savePath":"D:\\work\\Lobby","projectWidth":1280,"projectHeight":800,"direction":1})");
    // Without a folder yet the project takes the projects folder.
    form.folder.clear();
    // The path stays wholly empty; the project name is not appended to a missing folder, which
    // would give "\Lobby".
    EXPECT_EQ(validateCreateProject(form).message["savePath"], "");
}

class CreateProjectLogicTest : public HomeFixture {
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        // The create-project window is a window of its own; its messages go to window 0.
        windows.setMethodHandler(0, [this](const QString& method, const Json& args) { received.emplace_back(method, args); });
        // The context has id 1 but shares the window service and the fake UI with the fixture, so
        // its messages cross to window 0 and its toasts land in `ui`.
        child = std::make_unique<framework::WindowContext>(1, QStringList{}, &windows);
        child->setUi(&ui);
        logic = framework::registerLogic<ui::CreateProjectLogic>(*child, ui::CreateProjectLogic::kTag,
                                                                 std::make_shared<ui::CreateProjectLogic>());
        // The default folder arrives some time after registration. Waiting here lets the tests
        // compare it, or replace it, without a late load getting in between.
        ASSERT_TRUE(qvtest::waitUntil([&] { return !logic->value().savePath.isEmpty(); }));
    }
    void TearDown() override
    {
        // The logic goes before the context it is registered in, and both go before the fixture
        // takes down its own objects.
        logic.reset();
        child.reset();
        HomeFixture::TearDown();
    }
    ui::CreateProjectModel& m() { return logic->value(); }
    std::vector<std::pair<QString, Json>> received;
    std::unique_ptr<framework::WindowContext> child;
    std::shared_ptr<ui::CreateProjectLogic> logic;
};

TEST_F(CreateProjectLogicTest, ConfirmSendsOnceAndFailuresKeepTheWindow)
{
    EXPECT_EQ(m().savePath, storage::FileConfig::getProjectDir());
    // With empty fields the confirm stops at the missing name: one toast with that text's key, and
    // no message.
    logic->confirm();
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.front().message, QStringLiteral("main_project_open_fail_1"));
    qvtest::drainEvents(); // the window messages a step sent are queued
    EXPECT_TRUE(received.empty());

    m().nameText->setText(QStringLiteral("Lobby"));
    m().widthText->setText(QStringLiteral("1920"));
    m().heightText->setText(QStringLiteral("1080"));
    logic->chooseDirection(QStringLiteral("main_project_direction_2"));
    // An entry that is not in the list leaves the direction alone, so the message below still
    // carries 1, the zero-based place of the second entry.
    logic->chooseDirection(QStringLiteral("no such entry"));
    ui.folderAnswers = {root.filePath(QStringLiteral("chosen"))};
    await(logic->chooseSavePath());
    ui.folderAnswers = {QString()}; // a cancelled choice keeps the folder
    await(logic->chooseSavePath());
    // The second request opened at the folder chosen by the first, and the empty answer did not
    // replace it: the message's path below is still built on "chosen".
    EXPECT_EQ(ui.folderRequests.back(), stored(root.filePath(QStringLiteral("chosen"))));
    // The box shows the folder with this system's separators; the message keeps the stored form.
    EXPECT_EQ(logic->shownSavePath(), QDir::toNativeSeparators(root.filePath(QStringLiteral("chosen"))));
    logic->confirm();
    logic->confirm(); // a second press sends nothing more
    ASSERT_TRUE(qvtest::waitUntil([&] { return !received.empty(); }));
    // The wait ends at the first message. Draining afterwards gives a second one the chance to
    // arrive, without which the count of 1 would prove little.
    qvtest::drainEvents(); // the window messages a step sent are queued
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, QStringLiteral("createProjectWindowClosed"));
    const Json& a = received[0].second;
    EXPECT_EQ(a["projectName"], "Lobby");
    EXPECT_EQ(a["savePath"], (stored(root.filePath(QStringLiteral("chosen"))) + QStringLiteral("\\Lobby")).toStdString());
    EXPECT_EQ(a["projectWidth"], 1920);
    EXPECT_EQ(a["projectHeight"], 1080);
    EXPECT_EQ(a["direction"], 1);
    // Confirming also writes the accepted values into the model, the width as a number parsed from
    // "1920".
    EXPECT_EQ(m().projectName, QStringLiteral("Lobby"));
    EXPECT_EQ(m().projectWidth, 1920);
}

TEST_F(CreateProjectLogicTest, CancelSendsTheMessageWithoutArguments)
{
    // A typed name must not leak into the message of a cancelled window.
    m().nameText->setText(QStringLiteral("Typed"));
    logic->cancel();
    logic->cancel();
    ASSERT_TRUE(qvtest::waitUntil([&] { return !received.empty(); }));
    qvtest::drainEvents(); // the window messages a step sent are queued
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, QStringLiteral("createProjectWindowClosed"));
    // Confirm and cancel share one method name, so null arguments are what sets a cancel apart.
    EXPECT_TRUE(received[0].second.is_null());
}
