/*
 * Turns the integer codes of widgets, triggers, actions and colour choices into enum values and
 * back, and derives text keys, image paths and printable names from those values. Writing a code
 * is a plain cast, so the enumerators' numbers are themselves the format, and renumbering one
 * changes how existing data reads. An unknown code becomes a fallback kind for widgets, triggers
 * and actions, but gives no value for colour choices.
 */
#include "core/model/enums.h"

namespace model {

int widgetTypeCode(WidgetType t)
{
    return static_cast<int>(t);
}

WidgetType widgetTypeFromCode(qint64 code)
{
    // Code 0 fails the range test and reaches page through the fallback, just as 7 or -1 does. A
    // kind added after video needs the upper bound raised too, or it would be written as 7 and
    // read back as page.
    return code >= 1 && code <= 6 ? static_cast<WidgetType>(code) : WidgetType::page;
}

namespace {
const char* widgetTypeWord(WidgetType t)
{
    // The returned word becomes part of the text key, the image path and the enum name, so
    // changing one changes all three.
    switch (t) {
    case WidgetType::page: return "page";
    case WidgetType::text: return "text";
    case WidgetType::button: return "button";
    case WidgetType::image: return "image";
    case WidgetType::slider: return "slider";
    case WidgetType::container: return "container";
    case WidgetType::video: return "video";
    }
    return "page";
}
} // namespace

QString widgetTypeNameKey(WidgetType t)
{
    return QStringLiteral("edit_project_widget_") + QLatin1String(widgetTypeWord(t));
}

QString widgetTypeImage(WidgetType t)
{
    return QStringLiteral("assets/images/icon_widget_") + QLatin1String(widgetTypeWord(t)) + QStringLiteral(".png");
}

QString widgetTypeEnumName(WidgetType t)
{
    return QStringLiteral("WidgetType.") + QLatin1String(widgetTypeWord(t));
}

int triggerEventCode(TriggerEvent e)
{
    return static_cast<int>(e);
}

TriggerEvent triggerEventFromCode(qint64 code)
{
    if (code == 0)
        return TriggerEvent::slide;
    if (code == 1)
        return TriggerEvent::click;
    // Code 2 has no test of its own; it arrives here together with negative and larger codes.
    return TriggerEvent::doubleClick;
}

QString triggerEventLabelKey(TriggerEvent e)
{
    // Label keys count from 1 while codes count from 0: click has code 1 and gives the key ending
    // in "_2".
    return QStringLiteral("edit_project_page_interaction_trigger_%1").arg(triggerEventCode(e) + 1);
}

QString triggerEventEnumName(TriggerEvent e)
{
    switch (e) {
    case TriggerEvent::slide: return QStringLiteral("TriggerEvent.slide");
    case TriggerEvent::click: return QStringLiteral("TriggerEvent.click");
    case TriggerEvent::doubleClick: return QStringLiteral("TriggerEvent.doubleClick");
    }
    return {};
}

int handleEventCode(HandleEvent e)
{
    return static_cast<int>(e);
}

HandleEvent handleEventFromCode(qint64 code)
{
    // Code 3 is outside the tested range and gets hideContainer from the fallback, as 9 or -1
    // would.
    return code >= 0 && code <= 2 ? static_cast<HandleEvent>(code) : HandleEvent::hideContainer;
}

QString handleEventLabelKey(HandleEvent e)
{
    return QStringLiteral("edit_project_page_interaction_handle_%1").arg(handleEventCode(e) + 1);
}

QString handleEventEnumName(HandleEvent e)
{
    switch (e) {
    case HandleEvent::navigatorPage: return QStringLiteral("HandleEvent.navigatorPage");
    case HandleEvent::triggerCommand: return QStringLiteral("HandleEvent.triggerCommand");
    case HandleEvent::showContainer: return QStringLiteral("HandleEvent.showContainer");
    case HandleEvent::hideContainer: return QStringLiteral("HandleEvent.hideContainer");
    }
    return {};
}

int selectColorTypeCode(SelectColorType t)
{
    return static_cast<int>(t);
}

std::optional<SelectColorType> selectColorTypeFromCode(qint64 code)
{
    // The check comes before the cast, so no value without an enumerator gets out; the bound 6
    // must follow the last one.
    if (code < 0 || code > 6)
        return std::nullopt;
    return static_cast<SelectColorType>(code);
}

} // namespace model
