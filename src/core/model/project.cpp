/*
 * Builds projects from stored JSON, writes them back, copies them deeply and searches their
 * command library. The text readers fill a plain json::ProjectFields, which fromFields() turns
 * into a project, and the tree reader ends in the same step. Read and cloned projects thus pass
 * through one constructor, which supplies a missing page or host. Both text writers try
 * writeJsonText() first and fall back to the tree form when it fails.
 */
#include "core/model/project.h"
#include "platform/trace_log.h"

#include "core/i18n/language_text.h"
#include "core/model/record_tree.h"

#include <QDebug>
#include <algorithm>
#include <functional>
#include <limits>

namespace model {

Project::Project(QString name_, int width_, int height_, int direction_, QString savePath_, QString time_,
                 std::vector<WidgetNodePtr> widgetNodeList_, std::vector<Host> hostList_,
                 std::vector<WidgetNodePtr> widgetGroup_)
    : name(std::move(name_)),
      width(width_),
      height(height_),
      direction(direction_),
      savePath(std::move(savePath_)),
      time(std::move(time_)),
      widgetNodeList(std::move(widgetNodeList_)),
      hostList(std::move(hostList_)),
      widgetGroup(std::move(widgetGroup_))
{
    // Must follow the member initialisation, because a default page takes its size from width and
    // height.
    ensureDefaults();
}

// Tests only for empty lists, so a second call adds nothing.
void Project::ensureDefaults()
{
    if (widgetNodeList.empty()) {
        const QString pageName = i18n::LanguageText::translate(widgetTypeNameKey(WidgetType::page)) + u'1';
        widgetNodeList.push_back(WidgetNode::create(WidgetType::page, width, height, 0.0, 0.0, true, pageName));
    }
    if (hostList.empty())
        hostList.push_back(Host::defaultHost());
}

std::optional<Project> Project::fromJson(const json::Json& j)
{
    auto fields = json::fromTree<json::ProjectFields>(j);
    if (!fields)
        return std::nullopt;
    return fromFields(std::move(*fields));
}

std::optional<Project> Project::fromJsonText(const QString& text)
{
    // The named array keeps the bytes alive while fromJsonBytes() reads through the raw pointer.
    const QByteArray utf8 = text.toUtf8();
    return fromJsonBytes(utf8.constData(), static_cast<size_t>(utf8.size()));
}

std::optional<Project> Project::fromJsonBytes(const char* data, size_t size)
{
    // No tooLarge flag is passed, so malformed text, a wrong kind, too many records and lack of
    // memory all come back as the same empty result.
    auto fields = json::readProjectFieldsCopy(data, size);
    if (!fields)
        return std::nullopt;
    return fromFields(std::move(*fields));
}

Project Project::fromFields(json::ProjectFields f)
{
    return Project(std::move(f.name), f.width, f.height, f.direction, std::move(f.savePath), std::move(f.time),
                   std::move(f.widgetNodeList), std::move(f.hostList), std::move(f.widgetGroup));
}

bool Project::writeJsonText(json::TextWriter& w) const
{
    json::write(w, *this);
    // After false the writer's text is incomplete; both callers drop it.
    return w.ok();
}

json::Json Project::toJson() const
{
    return json::toTree(*this);
}

QString Project::toJsonText() const
{
    json::TextWriter w;
    if (!writeJsonText(w)) {
        // Too deep for any reader: the tree form still carries it, and the reader refuses it.
        return json::dump(toJson());
    }
    const json::TextBuffer text = w.take();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Project::toJsonUtf8() const
{
    json::TextWriter w;
    // The replace handler substitutes invalid UTF-8, where the default one would throw; -1 keeps
    // the text on one line.
    if (!writeJsonText(w))
        return toJson().dump(-1, ' ', false, json::Json::error_handler_t::replace);
    return std::string(w.buffer().data(), w.buffer().size());
}

Project Project::clone() const
{
    // What is in memory only starts as in a project read from the JSON form.
    const auto cloneAll = [](const std::vector<WidgetNodePtr>& nodes) {
        std::vector<WidgetNodePtr> out;
        out.reserve(nodes.size());
        // Null entries are dropped, so a copied list can be shorter. If the page list held nothing
        // but nulls, the constructor adds a default page.
        for (const auto& n : nodes)
            if (n)
                out.push_back(n->storedClone());
        return out;
    };
    std::vector<Host> hosts = hostList;
    // Resets the copied hosts only; this project's own keep their in-memory state.
    for (auto& h : hosts)
        fields::resetMemory(h);
    return Project(name, width, height, direction, savePath, time, cloneAll(widgetNodeList), std::move(hosts),
                   cloneAll(widgetGroup));
}

QString Project::getFileName() const
{
    return name + u'.' + kFileExtension;
}

// Ids "3", "x" and "7" give 8. Text beyond the 64-bit range fails to convert too, and is skipped
// like "x".
std::optional<qint64> Project::getCommandId() const
{
    std::vector<std::pair<qint64, const CommandInfo*>> numbered;
    for (const auto& host : hostList) {
        for (const auto& device : host.deviceList) {
            for (const auto& cmd : device.commands) {
                bool ok = false;
                const qint64 n = cmd.commandId.toLongLong(&ok);
                // An id that is no whole number (written elsewhere) cannot be numbered after.
                if (ok)
                    numbered.emplace_back(n, &cmd);
            }
        }
    }
    if (numbered.empty())
        return 1;
    // Puts the largest number last and orders the trace output; commands with equal ids stay in
    // library order.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList parts;
    for (const auto& [n, cmd] : numbered)
        parts << cmd->toString();
    qCDebug(qvTrace).noquote() << "commandList:" << (u'[' + parts.join(QStringLiteral(", ")) + u']');
    // The largest number there is cannot be followed: handing it back would number two commands alike.
    const qint64 last = numbered.back().first;
    if (last == std::numeric_limits<qint64>::max())
        return std::nullopt;
    return last + 1;
}

// The result and the holder point into hostList, so changing its hosts, devices or commands can
// leave them dangling. Without a match the holder is not written, so callers should initialise it.
const CommandInfo* Project::findCommandByUniqueCode(const QString& uniqueCode, const Host** holder) const
{
    for (const auto& host : hostList) {
        for (const auto& device : host.deviceList) {
            for (const auto& cmd : device.commands) {
                if (cmd.uniqueCode == uniqueCode) {
                    if (holder)
                        *holder = &host;
                    return &cmd;
                }
            }
        }
    }
    return nullptr;
}

// Shows the multi-selection alone, not the pages or hosts.
QString Project::toString() const
{
    QStringList parts;
    for (const auto& g : widgetGroup)
        parts << g->toString();
    return QStringLiteral("Project{widgetGroup: [") + parts.join(QStringLiteral(", ")) + QStringLiteral("]}");
}

} // namespace model
