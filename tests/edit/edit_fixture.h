#pragma once
// A registered editing logic with fake UI services, a project in a temporary folder and helpers to
// build trees and await tasks.
#include "core/edit/edit_project_logic.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/storage/file_config.h"
#include "core/storage/project_file_writer.h"
#include "core/storage/storage_path.h"
#include "support/async_wait.h"
#include "support/await_task.h"
#include "support/fake_ui_services.h"
#include "support/idle_work.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace edittest {

using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

// Records what it was asked and writes a small file instead of decoding.
class FakeThumbnailer : public edit::VideoThumbnailer {
public:
    int calls = 0;
    QString fail;
    QCoro::Task<QString> writeFirstFrame(QString, QString imagePath, int, int) override
    {
        ++calls;
        if (!fail.isEmpty())
            co_return fail;
        QFile f(storage::StoragePath::toFileSystem(imagePath));
        QDir().mkpath(QFileInfo(f).absolutePath());
        f.open(QIODevice::WriteOnly);
        f.write("jpg");
        co_return QString();
    }
};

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

inline QString stored(const QString& fsPath)
{
    return storage::StoragePath::fromFileSystem(fsPath);
}

inline QString fs(const QString& storedPath)
{
    return storage::StoragePath::toFileSystem(storedPath);
}

inline WidgetNodePtr addChild(const WidgetNodePtr& parent, WidgetType type, double x, double y, int w, int h,
                              const QString& name = {})
{
    auto n = WidgetNode::create(type, w, h, x, y, false, name);
    n->parentId = parent->id;
    parent->children.push_back(n);
    return n;
}

class EditFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        context = std::make_unique<framework::WindowContext>(0, QStringList{}, nullptr);
        context->setUi(&ui);
        // The screen runs with its window's language current, as in the program; without it the
        // names would follow the stored preference, which other test programs change meanwhile.
        language = std::make_unique<i18n::ScopedLanguage>(context->language());
        thumbnailer = std::make_shared<FakeThumbnailer>();
        logic = framework::registerLogic<edit::EditProjectLogic>(
            *context, edit::EditProjectLogic::kTag,
            std::make_shared<edit::EditProjectLogic>(thumbnailer, nullptr, saveWorker));
        m().canvasOrigin = QPointF(0, 0);
    }
    void TearDown() override
    {
        // Let not-awaited saves finish before the folder goes.
        EXPECT_TRUE(qvtest::waitForIdleWork());
        logic.reset();
        language.reset();
        context.reset();
    }

    // Runs the event loop until all the work the logic set going has ended: no write of a project
    // file runs or waits, no worker copies or deletes a file, and what they hand back to this
    // thread (a write's end to the save that asked for it) has run. What has not happened by
    // then does not happen.
    void settle() { ASSERT_TRUE(qvtest::waitForIdleWork()); }

    edit::EditProjectModel& m() { return logic->value(); }
    Project& project() { return *m().project; }
    WidgetNodePtr page(size_t i = 0) { return project().widgetNodeList.at(i); }

    // The stored save path of a project folder under the temporary root.
    QString folderFor(const QString& name) { return stored(root.path()) + QStringLiteral("\\") + name; }

    // Loads a fresh project (one page of 1000 x 600) as the editing screen does, and waits for the
    // save that loading starts.
    void load(const QString& name = QStringLiteral("Demo"), int pages = 1)
    {
        Project p(name, 1000, 600, 0, folderFor(name), QStringLiteral("2026-01-01 10:00"));
        for (int i = 1; i < pages; ++i)
            p.widgetNodeList.push_back(WidgetNode::create(WidgetType::page, 1000, 600));
        QDir().mkpath(fs(p.savePath));
        logic->toEditProjectPage(std::move(p));
        const QString file = fs(projectFile());
        EXPECT_TRUE(qvtest::waitUntil([&] { return QFile::exists(file); }));
        settle(); // the save's last step after the write
    }

    // Adds an element under parent as an edit would (the snapshot makes it undoable).
    WidgetNodePtr add(const WidgetNodePtr& parent, WidgetType type, double x, double y, int w = 80, int h = 40)
    {
        auto n = addChild(parent, type, x, y, w, h, logic->getWidgetTypeName(type) + QString::number(logic->getWidgetNum(type)));
        logic->touchAll();
        logic->addHistory();
        return n;
    }

    QString projectFile() const { return storage::FileConfig::getProjectFilePath(*logic->value().project); }

    QTemporaryDir root;
    qvtest::FakeUiServices ui;
    std::unique_ptr<framework::WindowContext> context;
    std::unique_ptr<i18n::ScopedLanguage> language;
    std::shared_ptr<FakeThumbnailer> thumbnailer;
    // The worker's part of each save, when a test sets it before SetUp (qvtest::HeldWrites).
    storage::ProjectFileWriter::Worker saveWorker;
    std::shared_ptr<edit::EditProjectLogic> logic;
};

} // namespace edittest
