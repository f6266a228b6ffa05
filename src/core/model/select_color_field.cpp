/*
 * Maps a colour type to a pair of pointers to WidgetNode members, the colour and its show flag,
 * which the caller then applies to a node itself; the node passed in is only asked for its button
 * state.
 */
#include "core/model/select_color_field.h"

namespace model {

SelectColorField selectColorField(const WidgetNode& node, SelectColorType type)
{
    switch (type) {
    case SelectColorType::pageBackgroundColor:
    case SelectColorType::containerBackgroundColor:
        return {&WidgetNode::backgroundColor, &WidgetNode::isBackgroundColorShow};
    case SelectColorType::textFontColor:
    case SelectColorType::buttonTextColor:
        return {&WidgetNode::fontColor, &WidgetNode::isFontColorShow};
    case SelectColorType::buttonBackgroundColor:
        return {node.buttonState != 0 ? &WidgetNode::pressBackgroundColor : &WidgetNode::backgroundColor,
                &WidgetNode::isBackgroundColorShow};
    case SelectColorType::buttonBorderColor:
    case SelectColorType::imageBorderColor:
        return {&WidgetNode::imageBorderColor, &WidgetNode::isImageBorderColorShow};
    }
    // Reached only by a value with no case above; the pair still names real members, where a
    // default-built one would hold null pointers.
    return {&WidgetNode::backgroundColor, &WidgetNode::isBackgroundColorShow};
}

std::optional<SelectColorField> selectColorField(const WidgetNode& node, qint64 code)
{
    // A code that is no colour type ends here with none and never reaches the background fallback
    // above.
    const auto type = selectColorTypeFromCode(code);
    if (!type)
        return std::nullopt;
    return selectColorField(node, *type);
}

} // namespace model
