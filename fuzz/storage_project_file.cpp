// Reads arbitrary bytes as a project file. The first byte picks the road: odd values encrypt the
// rest first, so the JSON and record readers behind a valid cipher text are reached as well as
// the header, Base64 and cipher checks in front of them.
//
// The file reader is checked against the readers it replaced: Qt's Base64 decoder with the cipher
// for the text, and the JSON document tree with the records' fromJson() for the JSON. Both must
// take and refuse the same inputs and give the same project; what is read must save again and
// read back as the same project, also through the tree. Under caps on the records a read may build,
// put small so that short inputs pass them, both readers again take and refuse the same inputs
// (keys given twice included, whose replaced values the tree never sees). The tree is built here
// with the one mend
// the former reader lacked: a kind code written as an integer too large for 64 bits is "another
// number" (a document tree holds such an integer as a real).
#include "core/model/project.h"
#include "core/model/record_tree.h"
#include "core/storage/encrypt_util.h"
#include "core/storage/file_config.h"
#include "core/storage/project_saver.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "storage_project_file";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    qInstallMessageHandler(&quiet);
}

// The text of a file's content as the former reader had it: Qt's Base64, then the cipher.
QByteArray formerPlainText(const QByteArray& content)
{
    const QByteArray header(storage::EncryptUtil::kHeader);
    if (!content.startsWith(header))
        return content;
    const auto decoded = QByteArray::fromBase64Encoding(content.mid(header.size()), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return content;
    return storage::EncryptUtil::aesDecrypt(*decoded).value_or(content);
}

using model::json::Json;

// The document tree of a JSON text, as the tree parser builds it, but a kind code past 64 bits
// becomes the largest unsigned integer, which the records' fromJson() reads as "another number".
class FormerTree final : public nlohmann::json_sax<Json> {
public:
    Json root;

    bool null() override { return put(Json(nullptr)); }
    bool boolean(bool v) override { return put(Json(v)); }
    bool number_integer(number_integer_t v) override { return put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return put(Json(v)); }
    bool number_float(number_float_t v, const string_t& text) override
    {
        const bool integer = text.find_first_of(".eE") == string_t::npos;
        const bool kindKey = m_key == "type" || m_key == "triggerEventType" || m_key == "handleEventType";
        if (integer && kindKey && !m_open.empty() && m_open.back()->is_object())
            return put(Json(std::numeric_limits<number_unsigned_t>::max()));
        return put(Json(v));
    }
    bool string(string_t& v) override { return put(Json(v)); }
    bool binary(binary_t& v) override { return put(Json::binary(v)); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool key(string_t& k) override
    {
        m_key = k;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    Json* put(Json v)
    {
        if (m_open.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& into = *m_open.back();
        if (into.is_object()) {
            into[m_key] = std::move(v);
            return &into[m_key];
        }
        into.push_back(std::move(v));
        return &into.back();
    }
    bool open(Json container)
    {
        // The file reader's limit in front of the tree.
        if (m_open.size() >= static_cast<size_t>(model::json::kMaxDocumentDepth))
            return false;
        m_open.push_back(put(std::move(container)));
        return true;
    }
    bool close()
    {
        m_open.pop_back();
        return true;
    }

    std::vector<Json*> m_open;
    string_t m_key;
};

std::optional<model::Project> formerRead(const QByteArray& plain, model::json::Json* tree = nullptr)
{
    if (static_cast<size_t>(plain.size()) > storage::FileConfig::kMaxProjectJsonBytes)
        return std::nullopt;
    FormerTree former;
    if (!Json::sax_parse(plain.constBegin(), plain.constEnd(), &former) || !former.root.is_object())
        return std::nullopt;
    auto project = model::Project::fromJson(former.root);
    if (tree)
        *tree = std::move(former.root);
    return project;
}

// A read makes up what the text lacks: the first page of a project without pages, the unique
// code of a command without one. Two reads make up different values; those are left out.
const Json* member(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

void clearMadeUp(std::vector<model::CommandInfo>& a, std::vector<model::CommandInfo>& b, const Json* list)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const Json* item = list && list->is_array() && i < list->size() ? &(*list)[i] : nullptr;
        const Json* code = item ? member(*item, "uniqueCode") : nullptr;
        if (!code || (code->is_string() && code->get_ref<const std::string&>().empty()))
            a[i].uniqueCode = b[i].uniqueCode = QString();
        clearMadeUp(a[i].combinedList, b[i].combinedList, item ? member(*item, "combinedList") : nullptr);
    }
}

void clearMadeUp(model::Project& a, model::Project& b, const Json& tree)
{
    const Json* pages = member(tree, "widgetNodeList");
    if (!pages || pages->empty())
        a.widgetNodeList.front()->id = b.widgetNodeList.front()->id = 0;
    const Json* hosts = member(tree, "hostList");
    for (size_t h = 0; hosts && h < a.hostList.size() && h < b.hostList.size() && h < hosts->size(); ++h) {
        const Json* devices = member((*hosts)[h], "deviceList");
        auto& da = a.hostList[h].deviceList;
        auto& db = b.hostList[h].deviceList;
        for (size_t d = 0; d < da.size() && d < db.size(); ++d) {
            const Json* device = devices && d < devices->size() ? &(*devices)[d] : nullptr;
            clearMadeUp(da[d].commands, db[d].commands, device ? member(*device, "commands") : nullptr);
        }
    }
}
} // namespace

// A broken promise: the name of the check goes to stderr before the crash, for the report.
#define QV_EXPECT(condition)                                                                       \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "storage_project_file: failed %s\n", #condition);                \
            __builtin_trap();                                                                      \
        }                                                                                          \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    if (size == 0)
        return 0;
    const bool encrypt = (data[0] & 1) != 0;
    QByteArray content(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (encrypt) {
        const auto sealed = storage::EncryptUtil::encryptBytes(content);
        if (!sealed)
            return 0;
        content = *sealed;
    }
    // The text stage: the new decoder opens exactly what Qt's decoder and the cipher opened.
    const QByteArray plain = storage::EncryptUtil::decryptBytes(content);
    QV_EXPECT(plain == formerPlainText(content));

    auto project = storage::FileConfig::projectFromFileContent(content);
    Json tree;
    auto former = formerRead(plain, &tree);
    QV_EXPECT(project.has_value() == former.has_value());
    if (project) {
        model::Project a = project->clone();
        model::Project b = former->clone();
        clearMadeUp(a, b, tree);
        QV_EXPECT(a.toJson() == b.toJson());
        // What was read must save again and read back as the same project, by both readers.
        const auto again = storage::ProjectSaver::fileContent(*project);
        QV_EXPECT(again.has_value());
        const auto reread = storage::FileConfig::projectFromFileContent(*again);
        const auto rereadFormer = formerRead(storage::EncryptUtil::decryptBytes(*again));
        QV_EXPECT(reread && reread->toJson() == project->toJson());
        QV_EXPECT(rereadFormer && rereadFormer->toJson() == project->toJson());
    }
    // The same under small caps.
    storage::FileConfig::ReadLimits limits;
    limits.records = model::json::RecordCaps::all(3);
    const char* bytes = content.constData();
    const auto capped = storage::FileConfig::readContent(
        static_cast<size_t>(content.size()), [bytes](size_t offset, size_t, char*) { return bytes + offset; }, limits);
    std::optional<model::Project> cappedFormer;
    if (tree.is_object()) {
        model::json::RecordBudget budget(limits.records);
        if (auto fields = model::json::fromTree<model::json::ProjectFields>(tree, 0, &budget))
            cappedFormer = model::Project::fromFields(std::move(*fields));
    }
    QV_EXPECT(capped.project.has_value() == cappedFormer.has_value());
    if (capped.project) {
        model::Project a = capped.project->clone();
        model::Project b = cappedFormer->clone();
        clearMadeUp(a, b, tree);
        QV_EXPECT(a.toJson() == b.toJson());
    }
    (void)storage::EncryptUtil::decryptString(QString::fromUtf8(content));
    return 0;
}
