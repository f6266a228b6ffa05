// The records written straight to JSON text. The keys and their order are the file format: each
// writer lists them exactly as the record's toJson() does.
#include "core/model/project.h"
#include "core/model/project_json.h"

namespace model::json {

void write(TextWriter& w, const WidgetInteraction& in, int depth)
{
    if (depth > kMaxNesting) {
        w.fail();
        return;
    }
    w.beginObject();
    w.key("\"id\":");
    w.integer(in.id);
    w.key("\"triggerEventType\":");
    if (in.triggerEventType)
        w.integer(triggerEventCode(*in.triggerEventType));
    else
        w.null();
    w.key("\"handleEventType\":");
    if (in.handleEventType)
        w.integer(handleEventCode(*in.handleEventType));
    else
        w.null();
    w.key("\"widgetId\":");
    w.integer(in.widgetId);
    w.key("\"children\":");
    w.beginArray();
    for (const auto& c : in.children) {
        if (!w.ok())
            return;
        write(w, *c, depth + 1);
    }
    w.endArray();
    w.endObject();
}

void write(TextWriter& w, const WidgetNode& n, int depth)
{
    if (depth > kMaxNesting) {
        w.fail();
        return;
    }
    w.beginObject();
    w.key("\"id\":");
    w.integer(n.id);
    w.key("\"parentId\":");
    w.integer(n.parentId);
    w.key("\"type\":");
    w.integer(widgetTypeCode(n.type));
    w.key("\"width\":");
    w.integer(n.width);
    w.key("\"height\":");
    w.integer(n.height);
    w.key("\"x\":");
    w.real(n.x);
    w.key("\"y\":");
    w.real(n.y);
    w.key("\"backgroundColor\":");
    w.unsignedInteger(n.backgroundColor);
    w.key("\"children\":");
    w.beginArray();
    for (const auto& c : n.children) {
        if (!w.ok())
            return;
        write(w, *c, depth + 1);
    }
    w.endArray();
    w.key("\"interactionList\":");
    w.beginArray();
    for (const auto& i : n.interactionList) {
        if (!w.ok())
            return;
        write(w, *i, depth + 1);
    }
    w.endArray();
    w.key("\"name\":");
    w.string(n.name);
    w.key("\"isExpanded\":");
    w.boolean(n.isExpanded);
    w.key("\"isSelected\":");
    w.boolean(n.isSelected);
    w.key("\"isBackgroundColorShow\":");
    w.boolean(n.isBackgroundColorShow);
    w.key("\"backgroundImagePath\":");
    w.string(n.backgroundImagePath);
    w.key("\"fontSize\":");
    w.integer(n.fontSize);
    w.key("\"text\":");
    w.string(n.text);
    w.key("\"pressText\":");
    w.string(n.pressText);
    w.key("\"isItalic\":");
    w.boolean(n.isItalic);
    w.key("\"isBold\":");
    w.boolean(n.isBold);
    w.key("\"isUnderline\":");
    w.boolean(n.isUnderline);
    w.key("\"align\":");
    w.integer(n.align);
    w.key("\"fontColor\":");
    w.unsignedInteger(n.fontColor);
    w.key("\"isFontColorShow\":");
    w.boolean(n.isFontColorShow);
    w.key("\"lineSpace\":");
    w.integer(n.lineSpace);
    w.key("\"letterSpace\":");
    w.integer(n.letterSpace);
    w.key("\"fontFamily\":");
    w.string(n.fontFamily);
    w.key("\"isImageBorderColorShow\":");
    w.boolean(n.isImageBorderColorShow);
    w.key("\"imageBorderColor\":");
    w.unsignedInteger(n.imageBorderColor);
    w.key("\"borderWidth\":");
    w.integer(n.borderWidth);
    w.key("\"borderLeft\":");
    w.boolean(n.borderLeft);
    w.key("\"borderRight\":");
    w.boolean(n.borderRight);
    w.key("\"borderTop\":");
    w.boolean(n.borderTop);
    w.key("\"borderBottom\":");
    w.boolean(n.borderBottom);
    w.key("\"borderStyle\":");
    w.integer(n.borderStyle);
    w.key("\"imagePath\":");
    w.string(n.imagePath);
    w.key("\"borderRadiusTopLeft\":");
    w.integer(n.borderRadiusTopLeft);
    w.key("\"borderRadiusTopRight\":");
    w.integer(n.borderRadiusTopRight);
    w.key("\"borderRadiusBottomLeft\":");
    w.integer(n.borderRadiusBottomLeft);
    w.key("\"borderRadiusBottomRight\":");
    w.integer(n.borderRadiusBottomRight);
    w.key("\"videoPath\":");
    w.string(n.videoPath);
    w.key("\"videoFirstImagePath\":");
    w.string(n.videoFirstImagePath);
    w.key("\"sliderDefaultValue\":");
    w.integer(n.sliderDefaultValue);
    w.key("\"sliderMaxValue\":");
    w.integer(n.sliderMaxValue);
    w.key("\"sliderMinValue\":");
    w.integer(n.sliderMinValue);
    w.key("\"sliderDirection\":");
    w.integer(n.sliderDirection);
    w.key("\"sliderStep\":");
    w.integer(n.sliderStep);
    w.key("\"defaultDisplay\":");
    w.integer(n.defaultDisplay);
    w.key("\"pressBackgroundColor\":");
    w.unsignedInteger(n.pressBackgroundColor);
    w.key("\"pressBackgroundImagePath\":");
    w.string(n.pressBackgroundImagePath);
    w.key("\"state\":");
    w.integer(n.state);
    w.endObject();
}

void write(TextWriter& w, const CommandInfo& c, int depth)
{
    if (depth > kMaxNesting) {
        w.fail();
        return;
    }
    w.beginObject();
    w.key("\"commandId\":");
    w.string(c.commandId);
    w.key("\"deviceName\":");
    w.string(c.deviceName);
    w.key("\"commandName\":");
    w.string(c.commandName);
    w.key("\"protocolType\":");
    w.integer(c.protocolType);
    w.key("\"protocolContent\":");
    w.string(c.protocolContent);
    w.key("\"remark\":");
    w.string(c.remark);
    w.key("\"isSelect\":");
    w.boolean(c.isSelect);
    w.key("\"delay\":");
    w.integer(c.delay);
    w.key("\"combinedList\":");
    w.beginArray();
    for (const auto& step : c.combinedList) {
        if (!w.ok())
            return;
        write(w, step, depth + 1);
    }
    w.endArray();
    w.key("\"uniqueCode\":");
    w.string(c.uniqueCode);
    w.key("\"isIrCommand\":");
    w.boolean(c.isIrCommand);
    w.key("\"isIrCommandSaved\":");
    w.boolean(c.isIrCommandSaved);
    w.endObject();
}

void write(TextWriter& w, const Device& d)
{
    w.beginObject();
    w.key("\"id\":");
    w.string(d.id);
    w.key("\"name\":");
    w.string(d.name);
    w.key("\"interfaceType\":");
    w.string(d.interfaceType);
    w.key("\"interfaceNum\":");
    w.string(d.interfaceNum);
    w.key("\"ip\":");
    w.string(d.ip);
    w.key("\"port\":");
    w.string(d.port);
    w.key("\"baudRate\":");
    w.string(d.baudRate);
    w.key("\"portParity\":");
    w.string(d.portParity);
    w.key("\"stopBits\":");
    w.string(d.stopBits);
    w.key("\"note\":");
    w.string(d.note);
    w.key("\"isSelect\":");
    w.boolean(d.isSelect);
    w.key("\"commands\":");
    w.beginArray();
    for (const auto& c : d.commands) {
        if (!w.ok())
            return;
        write(w, c, 0);
    }
    w.endArray();
    w.endObject();
}

void write(TextWriter& w, const ControllerInfo& i)
{
    w.beginObject();
    w.key("\"controllertype\":");
    w.string(i.controllertype);
    w.key("\"barcode\":");
    w.string(i.barcode);
    w.key("\"pid\":");
    w.string(i.pid);
    w.key("\"ipmode\":");
    w.string(i.ipmode);
    w.key("\"ip\":");
    w.string(i.ip);
    w.key("\"subnetmask\":");
    w.string(i.subnetmask);
    w.key("\"gateway\":");
    w.string(i.gateway);
    w.key("\"communicateType\":");
    w.integer(i.communicateType);
    w.key("\"networkType\":");
    w.integer(i.networkType);
    w.key("\"customIp\":");
    w.string(i.customIp);
    w.key("\"customPort\":");
    w.integer(i.customPort);
    w.key("\"port\":");
    w.string(i.port);
    w.key("\"name\":");
    w.string(i.name);
    w.endObject();
}

void write(TextWriter& w, const Host& h)
{
    w.beginObject();
    w.key("\"name\":");
    w.string(h.name);
    w.key("\"hostInfo\":");
    write(w, h.hostInfo);
    w.key("\"deviceList\":");
    w.beginArray();
    for (const auto& d : h.deviceList) {
        if (!w.ok())
            return;
        write(w, d);
    }
    w.endArray();
    w.key("\"isSelect\":");
    w.boolean(h.isSelect);
    w.endObject();
}

void write(TextWriter& w, const Project& p)
{
    w.beginObject();
    w.key("\"name\":");
    w.string(p.name);
    w.key("\"width\":");
    w.integer(p.width);
    w.key("\"height\":");
    w.integer(p.height);
    w.key("\"direction\":");
    w.integer(p.direction);
    w.key("\"savePath\":");
    w.string(p.savePath);
    w.key("\"time\":");
    w.string(p.time);
    w.key("\"widgetNodeList\":");
    w.beginArray();
    for (const auto& n : p.widgetNodeList) {
        if (!w.ok())
            return;
        write(w, *n, 0);
    }
    w.endArray();
    w.key("\"hostList\":");
    w.beginArray();
    for (const auto& h : p.hostList) {
        if (!w.ok())
            return;
        write(w, h);
    }
    w.endArray();
    w.key("\"widgetGroup\":");
    w.beginArray();
    for (const auto& n : p.widgetGroup) {
        if (!w.ok())
            return;
        write(w, *n, 0);
    }
    w.endArray();
    w.endObject();
}

} // namespace model::json
