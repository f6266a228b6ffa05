#include "core/model/widget_interaction.h"

#include "core/model/id_source.h"

namespace model {

WidgetInteraction::WidgetInteraction(std::optional<TriggerEvent> trigger, std::optional<HandleEvent> handle,
                                     std::optional<qint64> target)
    : id(freshId()), triggerEventType(trigger), handleEventType(handle), widgetId(target.value_or(0))
{
}

WidgetInteractionPtr WidgetInteraction::create(std::optional<TriggerEvent> trigger, std::optional<HandleEvent> handle,
                                               std::optional<qint64> target)
{
    return std::make_shared<WidgetInteraction>(trigger, handle, target);
}

WidgetInteractionPtr WidgetInteraction::fromJson(const json::Json& j)
{
    return fromJsonAt(j, 0);
}

WidgetInteractionPtr WidgetInteraction::fromJsonAt(const json::Json& j, int depth)
{
    if (depth > json::kMaxNesting)
        return nullptr;
    json::Reader r(j);
    auto w = std::shared_ptr<WidgetInteraction>(new WidgetInteraction(Blank{}));
    w->id = r.integer("id");
    // Null and a missing key both mean "none"; every number is a code.
    if (const auto trigger = r.kindCode("triggerEventType"))
        w->triggerEventType = triggerEventFromCode(*trigger);
    if (const auto handle = r.kindCode("handleEventType"))
        w->handleEventType = handleEventFromCode(*handle);
    w->widgetId = r.integer("widgetId");
    w->children =
        r.list<WidgetInteractionPtr>("children", [depth](const json::Json& c) { return fromJsonAt(c, depth + 1); });
    if (!r.ok())
        return nullptr;
    IdSource::shared().markUsed(w->id);
    return w;
}

json::Json WidgetInteraction::toJson() const
{
    json::Json list = json::Json::array();
    for (const auto& c : children)
        list.push_back(c->toJson());
    json::Json j = json::Json::object();
    j["id"] = id;
    j["triggerEventType"] = triggerEventType ? json::Json(triggerEventCode(*triggerEventType)) : json::Json(nullptr);
    j["handleEventType"] = handleEventType ? json::Json(handleEventCode(*handleEventType)) : json::Json(nullptr);
    j["widgetId"] = widgetId;
    j["children"] = std::move(list);
    return j;
}

WidgetInteractionPtr WidgetInteraction::clone() const
{
    auto c = std::make_shared<WidgetInteraction>(*this);
    for (auto& child : c->children)
        child = child->clone();
    return c;
}

QString WidgetInteraction::toString() const
{
    const QString trigger = triggerEventType ? triggerEventEnumName(*triggerEventType) : QStringLiteral("null");
    const QString handle = handleEventType ? handleEventEnumName(*handleEventType) : QStringLiteral("null");
    return QStringLiteral("WidgetInteraction{id: ") + QString::number(id) + QStringLiteral(", triggerEventType: ")
        + trigger + QStringLiteral(", handleEventType: ") + handle + u'}';
}

} // namespace model
