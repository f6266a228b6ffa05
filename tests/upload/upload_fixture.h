/*
 * Sets up what an upload test runs on and offers the helpers to fill it. SetUp goes in order of
 * need: panel A's ports go into the environment and to panel B, and the environment goes into the
 * context. A test then adds nodes with addChild, creates files with media, which notes their bytes
 * in written, calls saveProject, and passes panelInfo to the logic. The await helpers let a plain
 * test body wait for a coroutine while events keep running.
 */
#pragma once
// A window context with fake UI services and a loopback network, a saved project with media in a
// temporary folder, and fake panels that share one upload port at different loopback addresses.
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/model/project.h"
#include "core/net/device_info.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "support/async_wait.h"
#include "support/fake_touch_panel.h"
#include "support/fake_ui_services.h"
#include "support/idle_work.h"
#include "support/test_net_environment.h"
#include "widgets/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace uploadtest {

using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;
using storage::StoragePath;

// Returns an empty optional on time-out and reports no failure itself, so the caller has to check
// the result.
template <class T>
std::optional<T> await(QCoro::Task<T>&& task, int timeoutMs = 5000)
{
    std::optional<T> result;
    // Declared after result, so it is destroyed first. A task that ends after the time-out then
    // finds no receiver and cannot write to a dead local.
    QObject context;
    QCoro::connect(std::move(task), &context, [&](T value) { result = std::move(value); });
    qvtest::waitUntil([&] { return result.has_value(); }, timeoutMs);
    return result;
}

// There is no value to return here, so a time-out is recorded as a test failure and the test goes
// on.
inline void await(QCoro::Task<>&& task, int timeoutMs = 5000)
{
    bool done = false;
    QObject context;
    QCoro::connect(std::move(task), &context, [&] { done = true; });
    EXPECT_TRUE(qvtest::waitUntil([&] { return done; }, timeoutMs));
}


// Random content makes files differ from each other, so swapped or damaged pieces show up in a
// comparison of bytes.
inline QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// Links parent and child in both directions. Children are kept in the order of the calls, and the
// expected upload orders rely on that.
inline WidgetNodePtr addChild(const WidgetNodePtr& parent, WidgetType type)
{
    auto n = WidgetNode::create(type, 80, 40, 10, 10);
    n->parentId = parent->id;
    parent->children.push_back(n);
    return n;
}

class UploadFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        lo = qvtest::makeLoopbackNet();
        panelA = std::make_unique<qvtest::FakeTouchPanel>();
        panelA->name = QStringLiteral("Panel A");
        ASSERT_TRUE(panelA->isListening());
        lo.env->panelUploadPort = panelA->wsPort();
        lo.env->panelRemotePort = panelA->udpPort();
        // Panel B takes the same two port numbers at another loopback address, because the
        // environment has room for only one upload port and one remote port.
        panelB = std::make_unique<qvtest::FakeTouchPanel>(QHostAddress(QStringLiteral("127.0.0.2")), panelA->udpPort(),
                                                          panelA->wsPort());
        panelB->name = QStringLiteral("Panel B");
        panelB->uuid = QStringLiteral("uuid-b");
        ASSERT_TRUE(panelB->isListening());
        context = std::make_unique<framework::WindowContext>(0, QStringList{}, nullptr, nullptr, lo.env);
        context->setUi(&ui);
        language = std::make_unique<i18n::ScopedLanguage>(context->language());
        // Fixes the language, as tests compare whole English sentences.
        context->language()->setLocaleCode(QStringLiteral("en_US"));
        storage::FileConfig::initTempDirNow();
        project = std::make_shared<Project>(QStringLiteral("Demo"), 1000, 600, 0, folder(), QStringLiteral("2026-01-01 10:00"));
        // Needed before any save: one test opens a plain file directly in this folder.
        QDir().mkpath(StoragePath::toFileSystem(folder()));
    }
    void TearDown() override
    {
        // Comes first, while the context, the panels and the folder are still there for that work
        // to use.
        EXPECT_TRUE(qvtest::waitForIdleWork()); // saves and closes that were not awaited
        // Built on the context's language, so it has to go before the context.
        language.reset();
        context.reset();
        panelB.reset();
        panelA.reset();
    }

    QString folder() const { return StoragePath::fromFileSystem(root.filePath(QStringLiteral("Demo"))); }

    // Writes the project file as a save would.
    void saveProject()
    {
        // Both a time-out, which leaves r empty, and a save that returns an error stop here.
        const auto r = await(storage::FileConfig::writeProject(*project));
        ASSERT_TRUE(r && r->ok());
    }
    QByteArray projectBytes() const
    {
        QFile f(StoragePath::toFileSystem(storage::FileConfig::getProjectFilePath(*project)));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // A media file in the project's images or videos folder; the stored path.
    QString media(const QString& name, qint64 size = 3000, const QString& sub = QStringLiteral("images"))
    {
        const QString dir = StoragePath::join(folder(), sub);
        QDir().mkpath(StoragePath::toFileSystem(dir));
        const QString path = StoragePath::join(dir, name);
        // Closed when it goes out of scope, so the whole content is on disk once the caller has
        // the path.
        QFile f(StoragePath::toFileSystem(path));
        f.open(QIODevice::WriteOnly);
        const QByteArray bytes = randomBytes(size);
        f.write(bytes);
        // Keyed by the bare name, so the same name in images and videos would overwrite one entry.
        written[name] = bytes;
        return path;
    }

    net::DeviceInfo panelInfo(const qvtest::FakeTouchPanel& p) const
    {
        net::DeviceInfo d;
        d.name = p.name;
        d.ip = p.reportedIp;
        d.uuid = p.uuid;
        return d;
    }

    // Looks the page up on each call, so it follows a project that was replaced during the test.
    WidgetNodePtr page(size_t i = 0) { return project->widgetNodeList.at(i); }

    // The first member and therefore the last destroyed, so the folder outlives everything that
    // may have files in it.
    QTemporaryDir root;
    qvtest::LoopbackNet lo;
    std::unique_ptr<qvtest::FakeTouchPanel> panelA;
    std::unique_ptr<qvtest::FakeTouchPanel> panelB;
    qvtest::FakeUiServices ui;
    std::unique_ptr<framework::WindowContext> context;
    std::unique_ptr<i18n::ScopedLanguage> language;
    std::shared_ptr<Project> project;
    QMap<QString, QByteArray> written;
};

} // namespace uploadtest
