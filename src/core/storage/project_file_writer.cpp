#include "core/storage/project_file_writer.h"

#include "core/storage/encrypt_util.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>
#include <coroutine>
#include <qcoro/qcorofuture.h>
#include <utility>
#include <vector>

namespace storage {

namespace {

// Coroutines parked until something happens; they are resumed from the event loop, so a wake-up
// never runs another coroutine in the middle of the one that caused it.
struct Parked {
    std::vector<std::coroutine_handle<>> handles;

    void wake()
    {
        auto* app = QCoreApplication::instance();
        for (const auto handle : std::exchange(handles, {})) {
            if (app)
                QMetaObject::invokeMethod(app, [handle] { handle.resume(); }, Qt::QueuedConnection);
            else
                handle.resume();
        }
    }
};

struct Park {
    Parked& parked;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<> handle) { parked.handles.push_back(handle); }
    void await_resume() const noexcept {}
};

struct Job {
    std::shared_ptr<const model::Project> project;
    quint64 tag = 0;
    bool finished = false;
    ProjectFileWriter::Outcome outcome;
    Parked waiting;
};

struct Queue {
    QString key;
    QString path;
    std::shared_ptr<Job> running;
    std::shared_ptr<Job> pending;
};

QHash<QString, std::shared_ptr<Queue>>& queues()
{
    static QHash<QString, std::shared_ptr<Queue>> all;
    return all;
}

Parked& settledWaiters()
{
    static Parked parked;
    return parked;
}

ProjectFileWriter::WorkerHook& workerHook()
{
    static ProjectFileWriter::WorkerHook hook;
    return hook;
}

// One file, however its path is spelt.
QString fileKey(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(StoragePath::toFileSystem(path)).absoluteFilePath());
#ifdef Q_OS_WIN
    return absolute.toLower();
#else
    return absolute;
#endif
}

// One write on a worker: the text, its encryption, the file replaced as a whole.
QCoro::Task<FileResult> writeOnWorker(QString path, std::shared_ptr<const model::Project> project,
                                      ProjectFileWriter::WorkerHook hook)
{
    QFuture<FileResult> writing = QtConcurrent::run([path, project, hook] {
        const EncryptUtil::WorkerThreadScope cipherThread;
        if (hook)
            hook(path);
        QString error;
        const auto text = FileConfig::projectJsonText(*project, &error);
        if (!text)
            return FileResult::failure(error);
        return FileConfig::encryptAndWrite(path, text->data(), text->size());
    });
    co_return co_await writing;
}

// Writes what the queue holds until it is empty; each write's waiters hear of it before the
// next one starts.
QCoro::Task<> runQueue(std::shared_ptr<Queue> queue)
{
    std::shared_ptr<Job> job;
    FileResult result;
    while (queue->running) {
        job = queue->running;
        result = co_await writeOnWorker(queue->path, job->project, workerHook());
        if (result.ok())
            FileConfig::addRecentPath(queue->path);
        job->outcome.result = result;
        job->outcome.written = result.ok() ? job->project : nullptr;
        job->outcome.tag = result.ok() ? job->tag : 0;
        job->finished = true;
        queue->running = std::exchange(queue->pending, nullptr);
        job->waiting.wake();
    }
    queues().remove(queue->key);
    if (queues().isEmpty())
        settledWaiters().wake();
}

} // namespace

QCoro::Task<ProjectFileWriter::Outcome> ProjectFileWriter::write(std::shared_ptr<const model::Project> project,
                                                                  quint64 tag)
{
    FileConfig::initTempDirNow();
    const QString path = project ? FileConfig::getProjectFilePath(*project) : QString();
    if (path.isEmpty()) {
        const QString problem = project ? FileConfig::checkProjectName(project->name) : QString();
        co_return Outcome{FileResult::failure(problem.isEmpty() ? QStringLiteral("project_file_folder_failed") : problem),
                          nullptr, 0};
    }
    const QString key = fileKey(path);
    std::shared_ptr<Queue>& slot = queues()[key];
    if (!slot)
        slot = std::make_shared<Queue>(Queue{key, path, nullptr, nullptr});
    const std::shared_ptr<Queue> queue = slot;
    std::shared_ptr<Job> job;
    if (!queue->running) {
        job = std::make_shared<Job>();
        job->project = std::move(project);
        job->tag = tag;
        queue->running = job;
        runQueue(queue); // not awaited: the queue runs itself until it is empty
    } else if (queue->pending) {
        // Only the newest waiting state is worth writing; whoever waited for the older one hears
        // of the newer.
        job = queue->pending;
        job->project = std::move(project);
        job->tag = tag;
    } else {
        job = std::make_shared<Job>();
        job->project = std::move(project);
        job->tag = tag;
        queue->pending = job;
    }
    co_await Park{job->waiting, job->finished};
    // A copy: co_return moves from what it is given, and others waited for the same outcome.
    Outcome outcome = job->outcome;
    co_return outcome;
}

bool ProjectFileWriter::busy()
{
    return !queues().isEmpty();
}

QCoro::Task<> ProjectFileWriter::settled()
{
    while (busy())
        co_await Park{settledWaiters(), false};
}

void ProjectFileWriter::setWorkerHook(WorkerHook hook)
{
    workerHook() = std::move(hook);
}

} // namespace storage
