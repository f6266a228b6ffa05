#include "home_fixture.h"

#include "ui/pages/main/create_project/create_project_logic.h"
#include "ui/pages/main/create_project/create_project_validation.h"

using namespace hometest;
using ui::CreateProjectForm;
using ui::validateCreateProject;

TEST(CreateProjectValidation, FirstFailureOfTheFieldsFromTheTop)
{
    const struct {
        const char* name;
        const char* width;
        const char* height;
        const char* failure; // a text key; "" for a pass; "*" for a message that is no key
    } cases[] = {
        {"", "", "", "main_project_open_fail_1"},
        {"", "800", "600", "main_project_open_fail_1"},
        {"Demo", "", "", "main_project_open_fail_2"},
        {"Demo", "800", "", "main_project_open_fail_3"},
        {"Demo", "0", "600", "*"},                         // a 0 x 0 page takes no drop
        {"Demo", "10001", "600", "*"},
        {"Demo", "800", "0", "*"},
        {"Demo", "99999999999999999999999", "600", "*"},  // more digits than 64 bits hold
        {"a/b", "800", "600", "*"},                        // storage refuses the name
        {"   ", "800", "600", "*"},
        {"Demo.", "", "", "*"},                            // the name's own reason comes first
        {"Demo", "1", "10000", ""},
        {"Demo", "0800", "0600", ""},
    };
    for (const auto& c : cases) {
        CreateProjectForm form;
        form.nameText = QString::fromLatin1(c.name);
        form.widthText = QString::fromLatin1(c.width);
        form.heightText = QString::fromLatin1(c.height);
        form.folder = QStringLiteral("D:\\work");
        const auto verdict = validateCreateProject(form);
        const std::string failure = verdict.failure.toStdString();
        if (std::string(c.failure) == "*")
            EXPECT_FALSE(verdict.ok() || failure.rfind("main_", 0) == 0) << c.name << "|" << c.width << "|" << c.height;
        else
            EXPECT_EQ(failure, c.failure) << c.name << "|" << c.width << "|" << c.height;
    }
}

TEST(CreateProjectValidation, TheMessageCarriesItsKeysInOrder)
{
    CreateProjectForm form{QStringLiteral("Lobby"), QStringLiteral("1280"), QStringLiteral("800"),
                           QStringLiteral("D:\\work"), 1};
    const auto verdict = validateCreateProject(form);
    ASSERT_TRUE(verdict.ok());
    EXPECT_EQ(verdict.message.dump(),
              R"({"projectName":"Lobby","savePath":"D:\\work\\Lobby","projectWidth":1280,"projectHeight":800,"direction":1})");
    // Without a folder yet the project takes the projects folder.
    form.folder.clear();
    EXPECT_EQ(validateCreateProject(form).message["savePath"], "");
}

class CreateProjectLogicTest : public HomeFixture {
protected:
    void SetUp() override
    {
        HomeFixture::SetUp();
        // The create-project window is a window of its own; its messages go to window 0.
        windows.setMethodHandler(0, [this](const QString& method, const Json& args) { received.emplace_back(method, args); });
        child = std::make_unique<framework::WindowContext>(1, QStringList{}, &windows);
        child->setUi(&ui);
        logic = framework::registerLogic<ui::CreateProjectLogic>(*child, ui::CreateProjectLogic::kTag,
                                                                 std::make_shared<ui::CreateProjectLogic>());
        ASSERT_TRUE(qvtest::waitUntil([&] { return !logic->value().savePath.isEmpty(); }));
    }
    void TearDown() override
    {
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
    logic->confirm();
    ASSERT_EQ(ui.toasts.size(), 1);
    EXPECT_EQ(ui.toasts.front().message, QStringLiteral("main_project_open_fail_1"));
    qvtest::waitUntil([] { return false; }, 20);
    EXPECT_TRUE(received.empty());

    m().nameText->setText(QStringLiteral("Lobby"));
    m().widthText->setText(QStringLiteral("1920"));
    m().heightText->setText(QStringLiteral("1080"));
    logic->chooseDirection(QStringLiteral("main_project_direction_2"));
    logic->chooseDirection(QStringLiteral("no such entry"));
    ui.folderAnswers = {root.filePath(QStringLiteral("chosen"))};
    await(logic->chooseSavePath());
    ui.folderAnswers = {QString()}; // a cancelled choice keeps the folder
    await(logic->chooseSavePath());
    EXPECT_EQ(ui.folderRequests.back(), stored(root.filePath(QStringLiteral("chosen"))));
    logic->confirm();
    logic->confirm(); // a second press sends nothing more
    ASSERT_TRUE(qvtest::waitUntil([&] { return !received.empty(); }));
    qvtest::waitUntil([] { return false; }, 20);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, QStringLiteral("createProjectWindowClosed"));
    const Json& a = received[0].second;
    EXPECT_EQ(a["projectName"], "Lobby");
    EXPECT_EQ(a["savePath"], (stored(root.filePath(QStringLiteral("chosen"))) + QStringLiteral("\\Lobby")).toStdString());
    EXPECT_EQ(a["projectWidth"], 1920);
    EXPECT_EQ(a["projectHeight"], 1080);
    EXPECT_EQ(a["direction"], 1);
    EXPECT_EQ(m().projectName, QStringLiteral("Lobby"));
    EXPECT_EQ(m().projectWidth, 1920);
}

TEST_F(CreateProjectLogicTest, CancelSendsTheMessageWithoutArguments)
{
    m().nameText->setText(QStringLiteral("Typed"));
    logic->cancel();
    logic->cancel();
    ASSERT_TRUE(qvtest::waitUntil([&] { return !received.empty(); }));
    qvtest::waitUntil([] { return false; }, 20);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, QStringLiteral("createProjectWindowClosed"));
    EXPECT_TRUE(received[0].second.is_null());
}
