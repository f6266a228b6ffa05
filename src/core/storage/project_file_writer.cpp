#include "core/storage/project_file_writer.h"

#include "core/storage/encrypt_util.h"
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
    // Of the writer that asked last for this job.
    ProjectFileWriter::Worker worker;
    ProjectFileWriter::Written written;
    ProjectFileWriter::Start start;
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

QCoro::Task<FileResult> writeOnWorker(QString path, std::shared_ptr<const model::Project> project,
                                      ProjectFileWriter::Worker worker)
{
    QFuture<FileResult> writing = QtConcurrent::run([path, project, worker] {
        const EncryptUtil::WorkerThreadScope cipherThread;
        return worker(path, *project);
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
        if (const auto start = std::exchange(job->start, {}))
            co_await start();
        result = co_await writeOnWorker(queue->path, job->project, job->worker);
        if (result.ok() && job->written)
            job->written(queue->path);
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

ProjectFileWriter::ProjectFileWriter(Worker worker, Written written)
    : m_worker(std::move(worker)), m_written(std::move(written))
{
}

QCoro::Task<ProjectFileWriter::Outcome> ProjectFileWriter::write(QString path,
                                                                  std::shared_ptr<const model::Project> project,
                                                                  quint64 tag, Start begin) const
{
    if (!project || !m_worker || path.isEmpty())
        co_return Outcome{FileResult::failure(QStringLiteral("project_file_folder_failed")), nullptr, 0};
    const QString key = fileKey(path);
    std::shared_ptr<Queue>& slot = queues()[key];
    if (!slot)
        slot = std::make_shared<Queue>(Queue{key, path, nullptr, nullptr});
    const std::shared_ptr<Queue> queue = slot;
    std::shared_ptr<Job> job;
    const bool start = !queue->running;
    if (start) {
        job = std::make_shared<Job>();
        queue->running = job;
    } else if (queue->pending) {
        // Only the newest waiting state is worth writing; whoever waited for the older one hears
        // of the newer.
        job = queue->pending;
    } else {
        job = std::make_shared<Job>();
        queue->pending = job;
    }
    // Taken before the first suspension: the writer may go while the job waits.
    job->project = std::move(project);
    job->tag = tag;
    job->worker = m_worker;
    job->written = m_written;
    job->start = std::move(begin);
    if (start)
        runQueue(queue); // not awaited: the queue runs itself until it is empty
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

} // namespace storage
