#pragma once
#include "core/model/enums.h"
#include "core/model/widget_node.h"

#include <optional>

namespace model {

// Which fields of a node a colour type edits: the colour and the flag that applies it. The colour
// row reads through it and the "changeColor" handler writes through it, so the two always name
// the same field, also for a button whose panel shows its pressed state.
struct SelectColorField {
    quint32 WidgetNode::*color = nullptr;
    bool WidgetNode::*show = nullptr;
};

// The two backgrounds edit "backgroundColor", the two texts "fontColor", the two borders
// "imageBorderColor"; a button's background is "pressBackgroundColor" while its panel shows the
// pressed state (`buttonState` not 0), else "backgroundColor".
SelectColorField selectColorField(const WidgetNode& node, SelectColorType type);
// The same by the code that travels between windows; none for a code that is no colour type.
std::optional<SelectColorField> selectColorField(const WidgetNode& node, qint64 selectColorTypeCode);

} // namespace model
