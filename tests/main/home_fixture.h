#pragma once
// The home window's logic registered in a window of its own, with fake UI services and a window
// service whose child windows only record what they were asked; projects live in a temporary
// folder.
#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/storage/file_config.h"
#include "core/storage/project_saver.h"
#include "core/storage/sp_utils.h"
#include "core/storage/storage_path.h"
#include "platform/multi_window_service.h"
#include "platform/preferences.h"
#include "support/async_wait.h"
#include "support/idle_work.h"
#include "support/await_task.h"
#include "support/fake_ui_services.h"
#include "ui/pages/main/main_page_logic.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace hometest {

using Json = nlohmann::ordered_json;
using model::Project;

template <class T>
T await(QCoro::Task<T>&& task, int timeoutMs = 5000)
{
    auto result = qvtest::awaitResult(std::move(task), timeoutMs);
    return result ? std::move(*result) : T{};
}

inline void await(QCoro::Task<>&& task, int timeoutMs = 5000)
{
    qvtest::awaitDone(std::move(task), timeoutMs);
}

inline QString stored(const QString& fsPath) { return storage::StoragePath::fromFileSystem(fsPath); }
inline QString fs(const QString& storedPath) { return storage::StoragePath::toFileSystem(storedPath); }

// A child window that records what its opener asked of it.
struct RecordedWindow {
    QString argument;
    QRect frame;
    bool centred = false;
    bool shown = false;
};

class RecordingHandle : public platform::WindowHandle {
public:
    explicit RecordingHandle(RecordedWindow* w) : m_w(w) {}
    void setFrame(const QRect& frame) override { m_w->frame = frame; }
    void center() override { m_w->centred = true; }
    void show() override { m_w->shown = true; }
    void hide() override {}
    void close() override {}

private:
    RecordedWindow* m_w;
};

class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        platform::Preferences::remove(storage::SpUtils::kProjectPathList);
        windows.setWindowFactory([this](int, const QString& argument) {
            opened.push_back(std::make_unique<RecordedWindow>());
            opened.back()->argument = argument;
            return std::make_unique<RecordingHandle>(opened.back().get());
        });
        windows.adoptWindow(0, nullptr);
        context = std::make_unique<framework::WindowContext>(0, QStringList{}, &windows);
        context->createRegistryObjects();
        context->setUi(&ui);
        language = std::make_unique<i18n::ScopedLanguage>(context->language());
    }
    void TearDown() override
    {
        EXPECT_TRUE(qvtest::waitForIdleWork()); // saves that were not awaited
        edit.reset();
        home.reset();
        language.reset();
        context.reset();
        platform::Preferences::remove(storage::SpUtils::kProjectPathList);
    }

    // The home window's logic as its view registers it (its start reads the recent list).
    void startHome()
    {
        home = framework::registerLogic<ui::MainPageLogic>(*context, ui::MainPageLogic::kTag,
                                                           std::make_shared<ui::MainPageLogic>());
        ASSERT_TRUE(qvtest::waitUntil([&] { return home->value().projectListLoaded; }));
    }

    // What the editing screen's view does when it is built with the shown project.
    void buildEditingScreen()
    {
        ASSERT_TRUE(home->value().project);
        edit = framework::registerLogic<edit::EditProjectLogic>(*context, edit::EditProjectLogic::kTag,
                                                                std::make_shared<edit::EditProjectLogic>());
        edit->toEditProjectPage(*home->value().project);
    }

    // Shows a project as the welcome page does, but without the silent save 200 ms later, whose
    // moment a loaded machine moves; the editing screen's own save is waited for.
    void showInEditingScreen(Project project)
    {
        home->value().project = std::move(project);
        home->value().pageState = ui::PageState::editProject;
        buildEditingScreen();
        const QString file = fs(storage::FileConfig::getProjectFilePath(*edit->value().project));
        ASSERT_TRUE(qvtest::waitUntil([&] { return QFile::exists(file); }));
        ASSERT_TRUE(qvtest::waitForIdleWork());
    }

    QString folderFor(const QString& name) const { return stored(root.path()) + QStringLiteral("\\") + name; }

    Project newProject(const QString& name, QString savePath = {}) const
    {
        return Project(name, 800, 480, 0, savePath.isEmpty() ? folderFor(name) : savePath,
                       QStringLiteral("2026-03-01 09:30"));
    }

    // Writes a project file as a save does (which also lists it as the newest recent project).
    QString writeProject(const Project& p)
    {
        const auto result = storage::ProjectSaver::saveNow(p);
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        return storage::FileConfig::getProjectFilePath(p);
    }

    QTemporaryDir root;
    qvtest::FakeUiServices ui;
    platform::MultiWindowService windows;
    std::vector<std::unique_ptr<RecordedWindow>> opened;
    std::unique_ptr<framework::WindowContext> context;
    std::unique_ptr<i18n::ScopedLanguage> language;
    std::shared_ptr<ui::MainPageLogic> home;
    std::shared_ptr<edit::EditProjectLogic> edit;
};

} // namespace hometest
