#pragma once
#include "core/model/base_tree_view_bean.h"
#include "core/model/enums.h"
#include "core/model/json_utils.h"

#include <QString>
#include <memory>
#include <optional>

namespace model {
namespace json {
struct Access;
}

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
    friend struct json::Access; // the text reader makes records field by field
    friend class WidgetNode; // reads interactions at its own nesting depth
    static WidgetInteractionPtr fromJsonAt(const json::Json& j, int depth);
    struct Blank {};
    explicit WidgetInteraction(Blank) {}
};

} // namespace model
