/*
 * Builds, copies and prints interaction records, and leaves their JSON form to the tree templates,
 * which walk the field list declared beside the class. The public constructor draws a fresh id,
 * while the reader starts from a blank record and fills in the stored one.
 */
#include "core/model/widget_interaction.h"

#include "core/model/id_source.h"
#include "core/model/record_tree.h"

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

WidgetInteractionPtr fields::Fields<WidgetInteraction>::blank()
{
    // make_shared cannot call the private Blank constructor, but this local type can, because
    // Fields is a friend; the id stays 0 and none is drawn.
    struct Made : WidgetInteraction {
        Made() : WidgetInteraction(Blank{}) {}
    };
    return std::make_shared<Made>();
}

WidgetInteractionPtr WidgetInteraction::fromJson(const json::Json& j)
{
    return json::fromTree<WidgetInteraction>(j);
}

json::Json WidgetInteraction::toJson() const
{
    return json::toTree(*this);
}

WidgetInteractionPtr WidgetInteraction::clone() const
{
    // The copy first shares its child pointers with this record; the loop swaps each for a clone
    // of its own, at every depth, so the list must hold no null.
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
