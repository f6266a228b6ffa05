#include "core/storage/project_summary.h"

#include "core/model/project_json.h"
#include "core/storage/encrypt_util.h"
#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <limits>
#include <qcoro/qcorofuture.h>
#include <string>

namespace storage {

namespace {

// Reads the leading members of a JSON object one by one, as far as the text goes.
class StartScanner {
public:
    explicit StartScanner(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size()) {}

    std::optional<ProjectSummary> scan()
    {
        if (m_end - m_p >= 3 && std::string_view(m_p, 3) == "\xEF\xBB\xBF")
            m_p += 3;
        space();
        if (!take('{'))
            return std::nullopt;
        ProjectSummary s;
        bool name = false, width = false, height = false, time = false;
        for (;;) {
            space();
            auto key = string();
            space();
            if (!key || !take(':'))
                return std::nullopt;
            space();
            if (m_p >= m_end)
                return std::nullopt;
            const bool isNull = peekLiteral("null");
            if (*key == "name" || *key == "savePath" || *key == "time") {
                QString value;
                if (isNull) {
                    m_p += 4;
                } else {
                    auto text = string();
                    if (!text)
                        return std::nullopt;
                    value = *text;
                }
                if (*key == "name") {
                    s.name = value;
                    name = true;
                } else if (*key == "time") {
                    s.time = value;
                    time = true;
                }
            } else if (*key == "width" || *key == "height" || *key == "direction") {
                int value = 0;
                if (isNull) {
                    m_p += 4;
                } else {
                    auto n = integer();
                    if (!n)
                        return std::nullopt;
                    value = *n;
                }
                if (*key == "width") {
                    s.width = value;
                    width = true;
                } else if (*key == "height") {
                    s.height = value;
                    height = true;
                }
            } else if (*m_p == '[' || *m_p == '{') {
                // The pages and the command library: the project's own fields come before them.
                break;
            } else if (!skipScalar()) {
                return std::nullopt;
            }
            space();
            if (!take(','))
                return std::nullopt; // the end of the object (a file far too short) or no JSON
        }
        if (!(name && width && height && time))
            return std::nullopt;
        return s;
    }

private:
    void space()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }
    bool take(char c)
    {
        if (m_p >= m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    bool peekLiteral(std::string_view lit) const
    {
        return static_cast<size_t>(m_end - m_p) >= lit.size() && std::string_view(m_p, lit.size()) == lit;
    }
    static int hex(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
    std::optional<char32_t> unit()
    {
        if (m_end - m_p < 4)
            return std::nullopt;
        char32_t u = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hex(m_p[i]);
            if (h < 0)
                return std::nullopt;
            u = u * 16 + static_cast<char32_t>(h);
        }
        m_p += 4;
        return u;
    }
    static void append(std::string& out, char32_t u)
    {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    // A string, unescaped, as UTF-8 text; none when it is cut off or no JSON string.
    std::optional<QString> string()
    {
        if (!take('"'))
            return std::nullopt;
        std::string out;
        while (m_p < m_end) {
            const char c = *m_p++;
            if (c == '"') {
                QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                QString text = decoder(QByteArrayView(out.data(), static_cast<qsizetype>(out.size())));
                if (decoder.hasError())
                    return std::nullopt;
                return text;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_p >= m_end)
                return std::nullopt;
            switch (*m_p++) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                auto u = unit();
                if (!u)
                    return std::nullopt;
                if (*u >= 0xD800 && *u <= 0xDBFF) {
                    if (!take('\\') || !take('u'))
                        return std::nullopt;
                    auto low = unit();
                    if (!low || *low < 0xDC00 || *low > 0xDFFF)
                        return std::nullopt;
                    *u = 0x10000 + ((*u - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*u >= 0xDC00 && *u <= 0xDFFF) {
                    return std::nullopt;
                }
                append(out, *u);
                break;
            }
            default: return std::nullopt;
            }
        }
        return std::nullopt;
    }
    // A JSON integer that an int holds; a real, or anything else, is none.
    std::optional<int> integer()
    {
        const char* start = m_p;
        if (m_p < m_end && *m_p == '-')
            ++m_p;
        const char* digits = m_p;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        const size_t count = static_cast<size_t>(m_p - digits);
        if (count == 0 || (count > 1 && *digits == '0') || m_p >= m_end)
            return std::nullopt;
        if (*m_p == '.' || *m_p == 'e' || *m_p == 'E' || count > 11)
            return std::nullopt;
        const long long v = std::stoll(std::string(start, m_p));
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(v);
    }
    bool skipScalar()
    {
        if (*m_p == '"')
            return string().has_value();
        for (std::string_view lit : {"true", "false", "null"}) {
            if (peekLiteral(lit)) {
                m_p += lit.size();
                return true;
            }
        }
        const char* start = m_p;
        while (m_p < m_end && (std::string_view("+-.eE").find(*m_p) != std::string_view::npos || (*m_p >= '0' && *m_p <= '9')))
            ++m_p;
        return m_p > start && m_p < m_end;
    }

    const char* m_p;
    const char* m_end;
};

// The whole file read as the project reader reads it, for a file whose start does not tell.
std::optional<ProjectSummary> readWhole(const QString& file, QFile& f)
{
    if (!f.seek(0))
        return std::nullopt;
    const qint64 size = f.size();
    if (size < 0 || static_cast<quint64>(size) > FileConfig::kMaxProjectFileBytes)
        return std::nullopt;
    const QByteArray content = f.readAll();
    if (content.size() != size)
        return std::nullopt;
    const QByteArray plain = EncryptUtil::decryptBytes(content);
    auto fields = model::json::readProjectFieldsCopy(plain.constData(), static_cast<size_t>(plain.size()));
    if (!fields) {
        qWarning().noquote() << QStringLiteral("Read project error: %1: not a project file").arg(file);
        return std::nullopt;
    }
    return ProjectSummary{fields->name, fields->width, fields->height, fields->time};
}

} // namespace

std::optional<ProjectSummary> ProjectSummaryReader::fromJsonStart(std::string_view text)
{
    return StartScanner(text).scan();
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
