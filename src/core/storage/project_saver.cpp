/*
 * Turns a project into an encrypted file and keeps account of which state that file holds. save()
 * enters the state in the ledger and goes through write(), which settles the path before the
 * file's queue gets the state; the queue calls back into the static stages, so a queued write
 * needs no live saver. Each stage hands its failure on as a value, and the next stage then does
 * not run. saveNow() and fileContent() use the same stages without the queue. The ledger changes
 * only in save() and noteWritten().
 */
#include "core/storage/project_saver.h"

#include "core/i18n/language_text.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"

#include <QDebug>
#include <QSaveFile>
#include <algorithm>

namespace storage {
using i18n::LanguageText;

// An empty `worker` selects encodeAndWrite; recordRecent follows a successful write with either
// worker.
ProjectSaver::ProjectSaver(ProjectFileWriter::Worker worker)
    : m_writer(worker ? std::move(worker) : ProjectFileWriter::Worker(&ProjectSaver::encodeAndWrite),
               &ProjectSaver::recordRecent)
{
}

QCoro::Task<ProjectSaver::Outcome> ProjectSaver::save(const model::Project& project, quint64 edits)
{
    // This overload is no coroutine, so the clone is complete before the call returns.
    return save(std::make_shared<const model::Project>(project.clone()), edits);
}

QCoro::Task<ProjectSaver::Outcome> ProjectSaver::save(std::shared_ptr<const model::Project> frozen, quint64 edits,
                                                      ProjectFileWriter::Start start)
{
    // A local share of the ledger, because `this` may be gone when the await below resumes;
    // nothing after it may touch a member.
    const std::shared_ptr<Ledger> ledger = m_ledger;
    ledger->unwritten.push_back(frozen);
    // Named: GCC mishandles temporaries inside a co_await expression.
    QCoro::Task<Outcome> writing = write(frozen, edits, std::move(start));
    Outcome outcome = co_await std::move(writing);
    // Runs after a failure too, and when the outcome belongs to a newer state this one folded
    // into. Entries are matched by pointer, not by content.
    std::erase(ledger->unwritten, frozen);
    co_return outcome;
}

QCoro::Task<ProjectSaver::Outcome> ProjectSaver::write(std::shared_ptr<const model::Project> state, quint64 tag,
                                                       ProjectFileWriter::Start start) const
{
    // A null state ends as an ordinary failed outcome with tag 0 and no written state, which
    // noteWritten() passes over.
    const FileResult file = state ? folder(*state) : FileResult::failure(QStringLiteral("project_file_folder_failed"));
    if (!file.ok())
        co_return Outcome{file, nullptr, 0};
    QCoro::Task<Outcome> queued = m_writer.write(file.path, std::move(state), tag, std::move(start));
    co_return co_await std::move(queued);
}

FileResult ProjectSaver::folder(const model::Project& project)
{
    FileConfig::initTempDirNow();
    const QString path = FileConfig::getProjectFilePath(project);
    if (!path.isEmpty())
        return FileResult::success(path);
    // The name is checked only once no path came back, to find the reason; if the name is fine,
    // the general message key is used.
    const QString problem = FileConfig::checkProjectName(project.name);
    return FileResult::failure(problem.isEmpty() ? QStringLiteral("project_file_folder_failed") : problem);
}

std::optional<model::json::TextBuffer> ProjectSaver::encode(const model::Project& project, QString* error)
{
    model::json::TextWriter w;
    if (!project.writeJsonText(w)) {
        // The writer fails for two reasons, and only outOfMemory() tells them apart; otherwise the
        // nesting limit was passed.
        if (error) {
            *error = w.outOfMemory() ? QStringLiteral("project_file_out_of_memory")
                                     : LanguageText::message(QStringLiteral("project_file_too_deep"),
                                                             {QString::number(model::json::kMaxNesting)});
        }
        return std::nullopt;
    }
    // The limit is inclusive: a text of exactly kMaxProjectJsonBytes passes.
    if (w.buffer().size() > FileConfig::kMaxProjectJsonBytes) {
        if (error)
            *error = LanguageText::message(QStringLiteral("project_file_too_large"),
                                           {QString::number(FileConfig::kMaxProjectJsonBytes)});
        return std::nullopt;
    }
    return w.take();
}

bool ProjectSaver::encrypt(const char* json, size_t size, const EncryptUtil::SealStream::Emit& sink, QString* error)
{
    return EncryptUtil::seal(json, size, sink, error);
}

namespace {
QString cannotWriteProjectFile(const QString& path, const QString& reason)
{
    return LanguageText::message(QStringLiteral("project_file_cannot_write"), {StoragePath::toDisplay(path), reason});
}
} // namespace

FileResult ProjectSaver::writeFile(const QString& path, const char* json, size_t size)
{
    // QSaveFile writes beside the target and renames at commit.
    QSaveFile file(StoragePath::toFileSystem(path));
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failure(cannotWriteProjectFile(path, file.errorString()));
    // A short write counts as a failure, not only an error return.
    const auto put = [&file](const char* data, size_t n) {
        return file.write(data, static_cast<qint64>(n)) == static_cast<qint64>(n);
    };
    QString sealError;
    if (!encrypt(json, size, put, &sealError)) {
        // An empty sealError leaves the file as the source of the reason. It is read before
        // cancelWriting(), which replaces the file's error text with its own.
        const QString reason = sealError.isEmpty() ? file.errorString() : sealError;
        file.cancelWriting();
        qWarning().noquote() << QStringLiteral("Encrypt string error: ") + reason;
        return FileResult::failure(
            LanguageText::message(QStringLiteral("project_file_write_failed"), {StoragePath::toDisplay(path), reason}));
    }
    // Errors can still surface here after every put succeeded, so success is reported only after
    // the commit.
    if (!file.commit())
        return FileResult::failure(cannotWriteProjectFile(path, file.errorString()));
    return FileResult::success(path);
}

FileResult ProjectSaver::encodeAndWrite(const QString& path, const model::Project& project)
{
    QString error;
    const auto text = encode(project, &error);
    if (!text)
        return FileResult::failure(error);
    return writeFile(path, text->data(), text->size());
}

void ProjectSaver::recordRecent(const QString& path)
{
    FileConfig::addRecentPath(path);
}

FileResult ProjectSaver::saveNow(const model::Project& project)
{
    const FileResult file = folder(project);
    if (!file.ok())
        return file;
    const FileResult written = encodeAndWrite(file.path, project);
    if (written.ok())
        recordRecent(file.path);
    return written;
}

std::optional<QByteArray> ProjectSaver::fileContent(const model::Project& project)
{
    const auto text = encode(project);
    if (!text)
        return std::nullopt;
    // fromRawData does not copy, so `text` has to stay alive until encryptBytes returns.
    return EncryptUtil::encryptBytes(QByteArray::fromRawData(text->data(), static_cast<qsizetype>(text->size())));
}

std::optional<bool> ProjectSaver::noteWritten(const Outcome& outcome, quint64 presentEdits)
{
    // An equal tag is let through, since folded saves share one outcome. With writtenEdits at 7,
    // tag 5 gives none; tag 7 gives true if presentEdits is 7 and false if it is 9.
    if (!outcome.written || outcome.tag < m_ledger->writtenEdits)
        return std::nullopt;
    m_ledger->writtenEdits = outcome.tag;
    // The file holds the present state only when no edit came after the state it was given.
    return outcome.tag == presentEdits;
}

} // namespace storage
