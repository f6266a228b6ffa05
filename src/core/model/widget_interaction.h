#pragma once
#include "core/model/base_tree_view_bean.h"
#include "core/model/enums.h"
#include "core/model/json_utils.h"
#include "core/model/record_fields.h"

#include <QString>
#include <memory>
#include <optional>

namespace model {

class WidgetInteraction;
using WidgetInteractionPtr = std::shared_ptr<WidgetInteraction>;

// One record serves a trigger group (a trigger, no action; its children are the actions) and an
// action (trigger, action kind and target, no children).
class WidgetInteraction : public BaseTreeViewBean<WidgetInteraction> {
public:
    // A fresh id; a missing target is written as 0.
    explicit WidgetInteraction(std::optional<TriggerEvent> triggerEventType = std::nullopt,
                               std::optional<HandleEvent> handleEventType = std::nullopt,
                               std::optional<qint64> widgetId = std::nullopt);

    static WidgetInteractionPtr create(std::optional<TriggerEvent> triggerEventType = std::nullopt,
                                       std::optional<HandleEvent> handleEventType = std::nullopt,
                                       std::optional<qint64> widgetId = std::nullopt);

    qint64 id = 0;
    std::optional<TriggerEvent> triggerEventType;
    std::optional<HandleEvent> handleEventType;
    // A page id, a container id or a command's unique code read as an integer; 0 for none.
    qint64 widgetId = 0;

    bool isGroup() const { return !handleEventType.has_value(); }

    // Null when any field has the wrong kind.
    static WidgetInteractionPtr fromJson(const json::Json& j);
    json::Json toJson() const;

    // An independent copy with the same ids.
    WidgetInteractionPtr clone() const;

    QString toString() const;

private:
    friend struct fields::Fields<WidgetInteraction>; // makes the blank record a reader fills in
    struct Blank {};
    explicit WidgetInteraction(Blank) {}
};

namespace fields {

template <>
struct Fields<WidgetInteraction> {
    using I = WidgetInteraction;
    static constexpr auto list = std::tuple{
        field("id", &I::id, Kind::integer, identity),
        field("triggerEventType", &I::triggerEventType, Kind::code),
        field("handleEventType", &I::handleEventType, Kind::code),
        field("widgetId", &I::widgetId, Kind::integer),
        field("children", &I::children, Kind::list, subtree),
        memory("isExpanded", &I::isExpanded, Kind::flag).orMissing(true),
        memory("isSelected", &I::isSelected, Kind::flag),
    };
    static constexpr bool nests = true;
    static constexpr Counted counted = Counted::interactions;
    static WidgetInteractionPtr blank();
    static void afterRead(WidgetInteraction& i, ReadIds& ids) { ids.mark(i.id); }
};

} // namespace fields

} // namespace model
