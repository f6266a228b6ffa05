/*
 * Holds the colour palette's current colour and reports it when the window ends. open fills the
 * model, setColor follows the picker, and confirm, cancel and windowEnding all finish through the
 * same SideWindowFinish.
 */
#include "ui/pages/color_palette/color_palette_logic.h"

#include "core/model/window_messages.h"

namespace ui {

namespace msg = model::messages;

bool ColorPaletteLogic::open(const nlohmann::ordered_json& windowArguments)
{
    auto& m = value();
    const auto args = msg::ColorPaletteArguments::fromJson(windowArguments);
    m.valid = args.has_value();
    if (!args)
        return false;
    m.color = m.openedWith = args->backgroundColorValue;
    m.nodeId = args->nodeId;
    m.selectColorTypeCode = args->selectColorTypeCode;
    return true;
}

void ColorPaletteLogic::setColor(quint32 argb)
{
    auto& m = value();
    // An unchanged colour causes no refresh of the view.
    if (m.color == argb)
        return;
    m.color = argb;
    update({m.colorViewId});
}

void ColorPaletteLogic::confirm()
{
    const auto& m = value();
    // Without readable arguments the node id and type code are still 0, so there is no target to
    // send a colour for.
    if (!m.valid) {
        cancel();
        return;
    }
    windowClose(msg::ChangeColorMessage{m.color, m.nodeId, m.selectColorTypeCode}.toJson());
}

void ColorPaletteLogic::cancel() { windowClose(); }

void ColorPaletteLogic::windowClose(const nlohmann::ordered_json& param)
{
    m_finish.finish(context(), msg::kChangeColor, param);
}

void ColorPaletteLogic::windowEnding(bool alreadyEnding)
{
    m_finish.finish(context(), msg::kChangeColor, nullptr, !alreadyEnding);
}

} // namespace ui
