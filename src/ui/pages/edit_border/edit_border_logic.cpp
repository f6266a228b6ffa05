/*
 * Holds the state of a border edit and reports it to the home window. open() must succeed first:
 * it fills the model and sets `valid`, without which no values are sent. Each change then updates
 * the model, redraws the view concerned and sends the whole set of values, until finishWith() ends
 * the exchange.
 */
#include "ui/pages/edit_border/edit_border_logic.h"

namespace ui {

namespace msg = model::messages;

bool EditBorderLogic::open(const nlohmann::ordered_json& windowArguments)
{
    auto& m = value();
    const auto args = msg::EditBorderArguments::fromJson(windowArguments);
    m.valid = args.has_value();
    if (!args)
        return false;
    m.nodeId = args->nodeId;
    m.sides = args->sides;
    return true;
}

bool EditBorderLogic::isDrawn(const msg::BorderSides& s, Side side)
{
    switch (side) {
    case Side::top: return s.borderTop;
    case Side::bottom: return s.borderBottom;
    case Side::left: return s.borderLeft;
    case Side::right: return s.borderRight;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

void EditBorderLogic::toggleSide(Side side)
{
    auto& m = value();
    QString viewId;
    switch (side) {
    case Side::top: m.sides.borderTop = !m.sides.borderTop, viewId = m.borderTopViewId; break;
    case Side::bottom: m.sides.borderBottom = !m.sides.borderBottom, viewId = m.borderBottomViewId; break;
    case Side::left: m.sides.borderLeft = !m.sides.borderLeft, viewId = m.borderLeftViewId; break;
    case Side::right: m.sides.borderRight = !m.sides.borderRight, viewId = m.borderRightViewId; break;
    }
    update({viewId});
    invokeMethod(true);
}

void EditBorderLogic::chooseStyle(int style)
{
    auto& m = value();
    m.sides.borderStyle = style;
    update({m.borderStyleViewId});
    invokeMethod(true);
}

void EditBorderLogic::invokeMethod(bool showMask)
{
    const auto& m = value();
    // No live change may follow the closing message, which ends the edit.
    if (m_finish.isFinished() || !m.valid)
        return;
    if (auto* ctx = context())
        ctx->sendMethod(platform::MultiWindowService::kHomeWindowId, msg::kEditBorder,
                        msg::EditBorderMessage{m.nodeId, m.sides, showMask}.toJson());
}

void EditBorderLogic::finishWith(bool endWindow)
{
    const auto& m = value();
    // Without readable start arguments there is nothing to report but the end of the window.
    const nlohmann::ordered_json closing =
        m.valid ? msg::EditBorderMessage{m.nodeId, m.sides, false}.toJson() : nlohmann::ordered_json();
    m_finish.finish(context(), msg::kEditBorder, closing, endWindow);
}

void EditBorderLogic::windowClose() { finishWith(true); }

// The flag is inverted: when the window is already ending, `endWindow` is false, so the closing
// values are still handed over without asking for the end again.
void EditBorderLogic::windowEnding(bool alreadyEnding) { finishWith(!alreadyEnding); }

} // namespace ui
