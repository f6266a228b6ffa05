#include "core/storage/project_summary.h"

#include "core/model/json_utils.h"
#include "core/model/project_json.h"
#include "core/storage/encrypt_util.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>
#include <limits>
#include <new>
#include <qcoro/qcorofuture.h>
#include <string>

namespace storage {

namespace {

// Takes the members of the project's object one by one, as the tree reader parses them, and stops
// at the first list or map: the pages and the command library come after the project's own fields.
class StartReader {
public:
    using Json = model::json::Json;
    using string_t = Json::string_t;

    std::optional<ProjectSummary> result() const
    {
        if (m_failed || !m_atList || !(m_name && m_width && m_height && m_time))
            return std::nullopt;
        return m_summary;
    }

    bool null() { return member(Kind::null); }
    bool boolean(bool) { return member(Kind::other); }
    bool number_integer(Json::number_integer_t v) { return integer(v); }
    bool number_unsigned(Json::number_unsigned_t v)
    {
        if (v > static_cast<Json::number_unsigned_t>(std::numeric_limits<qint64>::max()))
            return isIntegerField() ? fail() : member(Kind::other);
        return integer(static_cast<qint64>(v));
    }
    bool number_float(Json::number_float_t, const string_t&) { return member(Kind::other); }
    bool string(string_t& v)
    {
        if (!member(Kind::text))
            return false;
        if (m_key == "name")
            m_summary.name = QString::fromStdString(v);
        else if (m_key == "time")
            m_summary.time = QString::fromStdString(v);
        return true;
    }
    bool binary(Json::binary_t&) { return fail(); }
    bool start_object(std::size_t) { return m_depth++ == 0 ? true : atList(); }
    bool start_array(std::size_t) { return m_depth++ == 0 ? fail() : atList(); }
    bool key(string_t& k)
    {
        m_key = k;
        return true;
    }
    bool end_object() { return fail(); } // a whole object this short is read in full instead
    bool end_array() { return fail(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return fail(); }

private:
    enum class Kind { null, text, integer, other };

    bool fail()
    {
        m_failed = true;
        return false;
    }
    bool atList()
    {
        m_atList = true;
        return false;
    }
    bool integer(qint64 v)
    {
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return isIntegerField() ? fail() : member(Kind::other);
        if (!member(Kind::integer))
            return false;
        if (m_key == "width")
            m_summary.width = int(v);
        else if (m_key == "height")
            m_summary.height = int(v);
        return true;
    }
    bool isTextField() const { return m_key == "name" || m_key == "savePath" || m_key == "time"; }
    bool isIntegerField() const { return m_key == "width" || m_key == "height" || m_key == "direction"; }
    // A value of one of the project's own fields: of its kind, or null (read as missing).
    bool member(Kind kind)
    {
        if (m_depth != 1)
            return fail();
        if (!isTextField() && !isIntegerField())
            return true; // a key the project does not know
        if (kind != Kind::null && kind != (isTextField() ? Kind::text : Kind::integer))
            return fail();
        m_name |= m_key == "name";
        m_width |= m_key == "width";
        m_height |= m_key == "height";
        m_time |= m_key == "time";
        if (kind == Kind::null) {
            if (m_key == "name")
                m_summary.name.clear();
            else if (m_key == "time")
                m_summary.time.clear();
            else if (m_key == "width")
                m_summary.width = 0;
            else if (m_key == "height")
                m_summary.height = 0;
        }
        return true;
    }

    ProjectSummary m_summary;
    std::string m_key;
    int m_depth = 0;
    bool m_name = false, m_width = false, m_height = false, m_time = false;
    bool m_atList = false;
    bool m_failed = false;
};

// The whole file read as the project reader reads it, for a file whose start does not tell. Memory
// that runs out on the way makes it no project, as it does for the reader.
std::optional<ProjectSummary> readWhole(const QString& file, QFile& f)
{
    if (!f.seek(0))
        return std::nullopt;
    const qint64 size = f.size();
    if (size < 0 || static_cast<quint64>(size) > FileConfig::kMaxProjectFileBytes)
        return std::nullopt;
    std::optional<model::json::ProjectFields> fields;
    try {
        const QByteArray content = f.readAll();
        if (content.size() != size)
            return std::nullopt;
        const QByteArray plain = EncryptUtil::decryptBytes(content);
        fields = model::json::readProjectFieldsCopy(plain.constData(), static_cast<size_t>(plain.size()));
    } catch (const std::bad_alloc&) {
        fields.reset();
    }
    if (!fields) {
        qWarning().noquote() << QStringLiteral("Read project error: %1: not a project file").arg(file);
        return std::nullopt;
    }
    return ProjectSummary{fields->name, fields->width, fields->height, fields->time};
}

} // namespace

std::optional<ProjectSummary> ProjectSummaryReader::fromJsonStart(std::string_view text)
{
    StartReader reader;
    model::json::Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::json::input_format_t::json, false);
    return reader.result();
}

std::optional<ProjectSummary> ProjectSummaryReader::readNow(const QString& file)
{
    QFile f(StoragePath::toFileSystem(file));
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("Read project error: %1: %2").arg(file, f.errorString());
        return std::nullopt;
    }
    // A small file is read whole: its start may be all there is.
    if (f.size() > 2 * kHeadBytes) {
        const QByteArray head = f.read(kHeadBytes);
        const QByteArrayView header(EncryptUtil::kHeader, static_cast<qsizetype>(EncryptUtil::kHeaderLength));
        std::optional<ProjectSummary> summary;
        if (head.startsWith(header)) {
            if (const auto plain = EncryptUtil::openPrefix(QByteArrayView(head).sliced(header.size())))
                summary = fromJsonStart(std::string_view(plain->constData(), static_cast<size_t>(plain->size())));
        } else {
            summary = fromJsonStart(std::string_view(head.constData(), static_cast<size_t>(head.size())));
        }
        if (summary)
            return summary;
    }
    return readWhole(file, f);
}

QCoro::Task<std::vector<RecentProjectSummary>> ProjectSummaryReader::readRecent()
{
    QStringList paths;
    const QStringList stored = FileConfig::readProjectsFromSp();
    for (auto it = stored.crbegin(); it != stored.crend(); ++it)
        if (QFileInfo(StoragePath::toFileSystem(*it)).isFile())
            paths << *it;
    // Nothing to read: the list is there at once, and the home window's first paint shows it.
    if (paths.isEmpty())
        co_return {};
    QFuture<std::vector<RecentProjectSummary>> reading = QtConcurrent::run([paths] {
        const EncryptUtil::WorkerThreadScope cipherThread;
        std::vector<RecentProjectSummary> out;
        for (const QString& path : paths)
            if (auto summary = readNow(path))
                out.push_back({path, std::move(*summary)});
        return out;
    });
    co_return co_await reading;
}

} // namespace storage
