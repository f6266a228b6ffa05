#pragma once
#include "core/model/json_text_writer.h"
#include "core/model/project.h"
#include "core/storage/encrypt_util.h"
#include "core/storage/project_file_writer.h"
#include "core/storage/storage_result.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace storage {

// The road of one save of a project file, in the order it runs:
//   save / write  the state handed to the file's queue (ProjectFileWriter), on the UI thread;
//   1 folder      the project folder made and the file's path formed, at once;
//   2 encode      the project's JSON text,                                    on a pool thread;
//   3 encrypt     the header and the Base64 of the ciphertext, streamed,      on that thread;
//   4 writeFile   the file replaced as a whole with what encrypt streams,     on that thread;
//   5 recordRecent the file put at the end of the recent list,                on the UI thread;
//   noteWritten   what the file holds now, and whether that is the present state.
// The editing screen owns one saver for the open project; the other writers (FileConfig's
// writeProject, save-as copies) go through the same stages and the same queue of the file.
class ProjectSaver {
public:
    using Outcome = ProjectFileWriter::Outcome;

    // `worker` stands in for stages 2 to 4 on the pool thread (a test holds a write there); by
    // default those stages run as they are.
    explicit ProjectSaver(ProjectFileWriter::Worker worker = {});

    // --- The road -------------------------------------------------------------------------------
    // Saves the open project's state as it is now, tagged with its edit count: the records are
    // copied before the first suspension, so the caller may change them meanwhile, and the copy
    // counts as unwritten until its write has ended. The saver may go before the write ends.
    QCoro::Task<Outcome> save(const model::Project& project, quint64 edits);
    // The same for a state of the open project that nothing changes any more (taken as it is, not
    // copied); its worker begins once `start` has completed (ProjectFileWriter::write).
    QCoro::Task<Outcome> save(std::shared_ptr<const model::Project> frozen, quint64 edits,
                              ProjectFileWriter::Start start = {});
    // Writes a state that nothing changes any more (a save-as copy), outside the unwritten ones.
    QCoro::Task<Outcome> write(std::shared_ptr<const model::Project> state, quint64 tag = 0,
                               ProjectFileWriter::Start start = {}) const;

    // 1. The file's path (its folder created); a failure says why the project has none.
    static FileResult folder(const model::Project& project);
    // 2. The project's JSON text as the file holds it before encryption; none (with the reason)
    // when the project nests deeper than a reader takes or is larger than the limit.
    static std::optional<model::json::TextBuffer> encode(const model::Project& project, QString* error = nullptr);
    // 3. The text encrypted behind the header, handed to `sink` in pieces (EncryptUtil::seal).
    static bool encrypt(const char* json, size_t size, const EncryptUtil::SealStream::Emit& sink, QString* error);
    // 4. The file at `path` replaced as a whole with the encrypted text: a failure at any point
    // leaves the previous file as it was, and plain JSON is never written in its place.
    static FileResult writeFile(const QString& path, const char* json, size_t size);
    // 2 to 4 as the pool thread runs them.
    static FileResult encodeAndWrite(const QString& path, const model::Project& project);
    // 5. The file at the end of the recent list (once).
    static void recordRecent(const QString& path);

    // 1 to 5 at once on the calling thread, past the queue: for tests and benchmarks that write
    // files nothing else writes.
    static FileResult saveNow(const model::Project& project);
    // 2 and 3 in memory: the file's content, for tests and fuzzing.
    static std::optional<QByteArray> fileContent(const model::Project& project);

    // --- What the file holds --------------------------------------------------------------------
    // A save has ended with `outcome`: none when that tells nothing newer than the file is known
    // to hold (writes end in the order they were asked for, and a failed one wrote nothing); else
    // whether the file now holds the present state, the one of `presentEdits`.
    std::optional<bool> noteWritten(const Outcome& outcome, quint64 presentEdits);
    // The states handed to the queue by save() and not written yet, oldest first.
    const std::vector<std::shared_ptr<const model::Project>>& unwritten() const { return m_ledger->unwritten; }

    // Whether any project file is being written or waits to be, and until none is.
    static bool busy() { return ProjectFileWriter::busy(); }
    static QCoro::Task<> settled() { return ProjectFileWriter::settled(); }

private:
    struct Ledger {
        std::vector<std::shared_ptr<const model::Project>> unwritten;
        // The edit count of the newest state known to be in the file.
        quint64 writtenEdits = 0;
    };
    // Shared with the saves under way, which may outlive the saver.
    std::shared_ptr<Ledger> m_ledger = std::make_shared<Ledger>();
    ProjectFileWriter m_writer;
};

} // namespace storage
