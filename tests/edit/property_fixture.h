/*
 * Lets a test stop asynchronous media work midway and look at the project in between. A copy or a
 * first-frame write enters a list when it is asked for, waits at its Gate, and goes on once
 * release is called with its position in that list. SetUp swaps the logic made by EditFixture for
 * one that uses these held helpers, and only then loads the project and adds the elements. Rebuild
 * notices gather in a set that takeRebuilds hands over and empties.
 */
#pragma once
// The editing logic with a project holding one element of every kind, rebuilds recorded by view
// id, and media copies and first-frame images that wait until the test releases them.
#include "edit_fixture.h"

#include "core/edit/media_copier.h"

#include <QFuture>
#include <QPromise>
#include <QSet>
#include <map>
#include <qcoro/qcorofuture.h>

namespace edittest {

// One waiting piece of work; opened by the test.
struct Gate {
    Gate()
    {
        // Started but not finished, the promise keeps its future pending until open() is called.
        promise.start();
        future = promise.future();
    }
    void open()
    {
        // Makes a second open harmless and tells waiters that they need not await the future at
        // all.
        if (!opened) {
            opened = true;
            promise.finish();
        }
    }
    QPromise<void> promise;
    QFuture<void> future;
    bool opened = false;
};

// Copies for real, but only once the test releases each copy (or fails it).
class HeldCopier : public edit::MediaCopier {
public:
    // Shared by the list and the waiting coroutine, so it lives as long as either of them needs
    // it.
    struct Request {
        QString source;
        QString folder;
        std::shared_ptr<Gate> gate = std::make_shared<Gate>();
        bool fail = false;
    };
    // Read when a copy is requested. Turning it off later does not free requests already waiting;
    // those still need release.
    bool hold = true;
    std::vector<std::shared_ptr<Request>> requests;

    void release(size_t i, bool fail = false)
    {
        // Set before the gate opens, because the resumed copy reads it next and would otherwise go
        // through as a success.
        requests.at(i)->fail = fail;
        requests.at(i)->gate->open();
    }

    // The arguments are taken by value, so the coroutine still owns them when it resumes long
    // after the caller's strings are gone.
    QCoro::Task<storage::FileResult> copyPicked(QString source, QString pickedName, QString folder) override
    {
        auto r = enqueue(source, folder);
        co_await waitFor(r);
        if (r->fail)
            co_return storage::FileResult::failure(QStringLiteral("held copy failed"));
        // The real copier is reached only past the gate, so until the release no file of this copy
        // exists in the folder.
        co_return co_await m_real.copyPicked(source, pickedName, folder);
    }
    QCoro::Task<storage::FileResult> copyBeside(QString source, QString folder) override
    {
        auto r = enqueue(source, folder);
        co_await waitFor(r);
        if (r->fail)
            co_return storage::FileResult::failure(QStringLiteral("held copy failed"));
        co_return co_await m_real.copyBeside(source, folder);
    }

private:
    std::shared_ptr<Request> enqueue(const QString& source, const QString& folder)
    {
        auto r = std::make_shared<Request>();
        r->source = source;
        r->folder = folder;
        if (!hold)
            r->gate->open();
        requests.push_back(r);
        return r;
    }
    static QCoro::Task<> waitFor(std::shared_ptr<Request> r)
    {
        if (!r->gate->opened) {
            QFuture<void> f = r->gate->future;
            co_await f;
        }
    }
    edit::StorageMediaCopier m_real;
};

// Writes the first-frame image only when the test releases the call.
class HeldThumbnailer : public edit::VideoThumbnailer {
public:
    struct Call {
        QString video;
        QString image;
        int width = 0;
        int height = 0;
        std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    };
    // Unlike in the copier, turning this off leaves the gate closed and merely skips the wait in
    // writeFirstFrame.
    bool hold = true;
    std::vector<std::shared_ptr<Call>> calls;
    void release(size_t i) { calls.at(i)->gate->open(); }

    QCoro::Task<QString> writeFirstFrame(QString videoPath, QString imagePath, int width, int height) override
    {
        auto c = std::make_shared<Call>();
        c->video = videoPath;
        c->image = imagePath;
        c->width = width;
        c->height = height;
        // Listed before the wait, so a test can find the call by its index and release it.
        calls.push_back(c);
        if (hold && !c->gate->opened) {
            QFuture<void> f = c->gate->future;
            co_await f;
        }
        QFile file(storage::StoragePath::toFileSystem(imagePath));
        // Opening a file for writing does not create missing folders, so the image's folder is
        // made first.
        QDir().mkpath(QFileInfo(file).absolutePath());
        file.open(QIODevice::WriteOnly);
        file.write("jpg");
        co_return QString();
    }
};

class PropertyFixture : public EditFixture {
protected:
    void SetUp() override
    {
        EditFixture::SetUp();
        // The logic under test gets the held thumbnailer; the fixture's own is not used here.
        heldThumbs = std::make_shared<HeldThumbnailer>();
        // The base fixture's logic leaves the registry first, since its replacement is registered
        // under the same tag.
        context->registry().remove<edit::EditProjectLogic>(edit::EditProjectLogic::kTag, logic);
        logic = framework::registerLogic<edit::EditProjectLogic>(*context, edit::EditProjectLogic::kTag,
                                                                 std::make_shared<edit::EditProjectLogic>(heldThumbs, nullptr, saveWorker));
        m().canvasOrigin = QPointF(0, 0);
        copier = std::make_shared<HeldCopier>();
        // Set before the project is loaded, so that copies from then on go through the gates.
        logic->setMediaCopier(copier);
        context->language()->setLocaleCode(QStringLiteral("en_US"));
        load();
        text = add(page(), WidgetType::text, 10, 10);
        button = add(page(), WidgetType::button, 100, 10);
        image = add(page(), WidgetType::image, 200, 10, 100, 100);
        slider = add(page(), WidgetType::slider, 10, 200, 220, 30);
        container = add(page(), WidgetType::container, 400, 10, 300, 300);
        video = add(page(), WidgetType::video, 10, 300, 200, 100);
        // Building the project must not count as an edit: tests that look at the flag start from
        // false.
        m().isModified = false;
    }

    // A media file of the project's own, in its images or videos folder.
    QString mediaFile(const QString& name, bool video = false)
    {
        const QString folder = video ? storage::FileConfig::getProjectVideoPath(project())
                                     : storage::FileConfig::getProjectImagePath(project());
        // This stored form is what the caller gets back for use in nodes; fs() turns it into a
        // real path only for the writing.
        const QString path = storage::StoragePath::join(folder, name);
        QFile f(fs(path));
        f.open(QIODevice::WriteOnly);
        f.write("media");
        return path;
    }
    // A file outside the project, as a dialog would pick it.
    QString outsideFile(const QString& name)
    {
        // A plain file system path, unlike the one mediaFile returns, so it goes to QFile without
        // fs().
        const QString path = root.path() + QStringLiteral("/outside/") + name;
        QDir().mkpath(root.path() + QStringLiteral("/outside"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("picked");
        return path;
    }
    static bool exists(const QString& storedPath) { return !storedPath.isEmpty() && QFile::exists(fs(storedPath)); }

    // Every file in the project's images folder.
    QStringList imageFiles()
    {
        // Sorted by name and without subfolders, so a test can compare the whole list directly.
        return QDir(fs(storage::FileConfig::getProjectImagePath(project()))).entryList(QDir::Files, QDir::Name);
    }
    QStringList videoFiles()
    {
        return QDir(fs(storage::FileConfig::getProjectVideoPath(project()))).entryList(QDir::Files, QDir::Name);
    }

    // Records which view ids rebuild.
    void listenAll(const QStringList& ids)
    {
        // The id is captured by value because the callback outlives the loop and the list passed
        // in.
        for (const auto& id : ids)
            logic->listen(id, &owner, [this, id] { rebuilt.insert(id); });
    }
    QSet<QString> takeRebuilds()
    {
        // Pending updates are delivered first; otherwise they would be missing here and turn up in
        // the next take. As a set, the result shows that an id was rebuilt, not how often.
        logic->flushUpdates();
        QSet<QString> r = rebuilt;
        rebuilt.clear();
        return r;
    }

    QObject owner;
    QSet<QString> rebuilt;
    std::shared_ptr<HeldThumbnailer> heldThumbs;
    std::shared_ptr<HeldCopier> copier;
    WidgetNodePtr text, button, image, slider, container, video;
};

} // namespace edittest
