#include "core/model/project_queries.h"

#include <functional>

namespace model {

namespace {

// Depth first; stops when `visit` answers true and gives that node.
WidgetNodePtr firstWhere(const std::vector<WidgetNodePtr>& nodes, const std::function<bool(const WidgetNode&)>& visit)
{
    // An explicit stack: a crafted project cannot overflow the call stack (records are already
    // bounded in depth when read, but a project may be built in memory too).
    std::vector<std::pair<const std::vector<WidgetNodePtr>*, size_t>> stack{{&nodes, 0}};
    while (!stack.empty()) {
        auto& [list, index] = stack.back();
        if (index >= list->size()) {
            stack.pop_back();
            continue;
        }
        const WidgetNodePtr& n = (*list)[index++];
        if (!n)
            continue;
        if (visit(*n))
            return n;
        if (!n->children.empty())
            stack.emplace_back(&n->children, 0);
    }
    return nullptr;
}

} // namespace

WidgetNodePtr selectedWidgetNode(const Project& project)
{
    if (project.widgetNodeList.empty())
        return nullptr;
    if (auto n = firstWhere(project.widgetNodeList, [](const WidgetNode& n) { return n.isSelected; }))
        return n;
    return project.widgetNodeList.front();
}

WidgetNodePtr focusPage(const Project& project)
{
    if (project.widgetNodeList.empty())
        return nullptr;
    for (const auto& page : project.widgetNodeList) {
        if (page && firstWhere({page}, [](const WidgetNode& n) { return n.isSelected; }))
            return page;
    }
    return project.widgetNodeList.front();
}

WidgetNodePtr findWidgetNode(const Project& project, qint64 id)
{
    return firstWhere(project.widgetNodeList, [id](const WidgetNode& n) { return n.id == id; });
}

} // namespace model
