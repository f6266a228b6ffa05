#pragma once
#include <QString>

#include <optional>

namespace model {

// Kind of a node; the code is what "type" stores.
enum class WidgetType { page = 0, text = 1, button = 2, image = 3, slider = 4, container = 5, video = 6 };

int widgetTypeCode(WidgetType t);
// Any code other than 1..6 is a page.
WidgetType widgetTypeFromCode(qint64 code);
QString widgetTypeNameKey(WidgetType t);
QString widgetTypeImage(WidgetType t);
QString widgetTypeEnumName(WidgetType t); // "WidgetType.button"

// What starts an interaction.
enum class TriggerEvent { slide = 0, click = 1, doubleClick = 2 };

int triggerEventCode(TriggerEvent e);
// 0 slide, 1 click, any other number doubleClick.
TriggerEvent triggerEventFromCode(qint64 code);
QString triggerEventLabelKey(TriggerEvent e);
QString triggerEventEnumName(TriggerEvent e); // "TriggerEvent.click"

// What an action does.
enum class HandleEvent { navigatorPage = 0, triggerCommand = 1, showContainer = 2, hideContainer = 3 };

int handleEventCode(HandleEvent e);
// 0..2 as numbered, any other number hideContainer.
HandleEvent handleEventFromCode(qint64 code);
QString handleEventLabelKey(HandleEvent e);
QString handleEventEnumName(HandleEvent e); // "HandleEvent.triggerCommand"

// Which colour of a node a colour row edits; the code travels between windows.
enum class SelectColorType {
    pageBackgroundColor = 0,
    textFontColor = 1,
    buttonBackgroundColor = 2,
    buttonBorderColor = 3,
    imageBorderColor = 4,
    containerBackgroundColor = 5,
    buttonTextColor = 6,
};

int selectColorTypeCode(SelectColorType t);
// No value for a code outside 0..6.
std::optional<SelectColorType> selectColorTypeFromCode(qint64 code);

// The stored kinds by their type, for the record descriptions: the code written, and the kind a
// code read stands for.
inline int codeOf(WidgetType t)
{
    return widgetTypeCode(t);
}
inline int codeOf(TriggerEvent e)
{
    return triggerEventCode(e);
}
inline int codeOf(HandleEvent e)
{
    return handleEventCode(e);
}
template <class Kind>
Kind fromCode(qint64 code);
template <>
inline WidgetType fromCode<WidgetType>(qint64 code)
{
    return widgetTypeFromCode(code);
}
template <>
inline TriggerEvent fromCode<TriggerEvent>(qint64 code)
{
    return triggerEventFromCode(code);
}
template <>
inline HandleEvent fromCode<HandleEvent>(qint64 code)
{
    return handleEventFromCode(code);
}

// A handle or placement position; never stored.
enum class Location { topRight, topCenter, centerLeft, centerRight, bottomLeft, bottomCenter };

} // namespace model
