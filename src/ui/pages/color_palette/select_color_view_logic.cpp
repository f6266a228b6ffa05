#include "ui/pages/color_palette/select_color_view_logic.h"

#include "core/model/select_color_field.h"
#include "core/model/window_messages.h"
#include "ui/shared/style/color_utils_mixin.h"

#include <QDebug>

namespace ui {

using model::SelectColorType;
namespace msg = model::messages;

bool SelectColorViewLogic::showsRadius(SelectColorType type) { return type == SelectColorType::buttonBackgroundColor; }

bool SelectColorViewLogic::showsBorderLine(SelectColorType type)
{
    return type == SelectColorType::imageBorderColor || type == SelectColorType::buttonBorderColor;
}

QString SelectColorViewLogic::opacityText(quint32 argb)
{
    const quint32 alpha = argb >> 24;
    return QString::number(alpha * 100 / 255) + QStringLiteral("%");
}

std::optional<quint32> SelectColorViewLogic::readHexEntry(const QString& typed, quint32 current, QString* fieldText)
{
    const QString six = QString(typed).remove(QLatin1Char('#'));
    const auto refuse = [&]() -> std::optional<quint32> {
        if (fieldText)
            *fieldText = ColorUtilsMixin::toHex(current);
        return std::nullopt;
    };
    if (six.size() != 6)
        return refuse();
    // The present opacity, as its own byte: the typed colour keeps it.
    const auto color = ColorUtilsMixin::toColor(six, (current >> 24) / 255.0);
    if (!color)
        return refuse();
    if (fieldText)
        *fieldText = QStringLiteral("#") + six.toLower();
    return color;
}

void SelectColorViewLogic::setTarget(qint64 nodeId, SelectColorType type, std::function<model::WidgetNodePtr()> findNode,
                                     std::function<void(bool)> onShow)
{
    m_nodeId = nodeId;
    m_type = type;
    m_findNode = std::move(findNode);
    m_onShow = std::move(onShow);
}

void SelectColorViewLogic::refill()
{
    auto& m = value();
    if (auto n = node()) {
        const auto field = model::selectColorField(*n, m_type);
        m.show = (*n).*(field.show);
        m.color = (*n).*(field.color);
    }
    refreshColorInputController();
}

void SelectColorViewLogic::refreshColorInputController(const std::optional<QString>& hexColor)
{
    auto& m = value();
    m.hexText = hexColor.value_or(ColorUtilsMixin::toHex(m.color));
}

void SelectColorViewLogic::commitHex(const QString& typed)
{
    auto& m = value();
    QString shown;
    const auto color = readHexEntry(typed, m.color, &shown);
    // Only the field follows at once; the swatch and the opacity show the node's colour when the
    // column refills after the handler wrote it.
    refreshColorInputController(shown);
    // A field left as it was changes nothing, so it says nothing: a click on the swatch ends the
    // field's editing just before it opens the palette.
    if (!color || *color == m.color)
        return;
    m.color = *color;
    // Also from the home window itself: the one handler applies every colour. The row is the home
    // window's own, so its colour keeps the mask ("showMask"): a mask up then is that of a window
    // the row has just opened (the palette, the field ending as the swatch is clicked), which
    // must stay in front.
    auto arguments = msg::ChangeColorMessage{*color, m_nodeId, model::selectColorTypeCode(m_type)}.toJson();
    arguments["showMask"] = true;
    if (auto* ctx = context())
        ctx->sendMethod(platform::MultiWindowService::kHomeWindowId, msg::kChangeColor, arguments);
}

void SelectColorViewLogic::toggleShow()
{
    auto& m = value();
    m.show = !m.show;
    update({m.showColorViewId});
    if (m_onShow)
        m_onShow(m.show);
}

QSizeF SelectColorViewLogic::unitsOfOpener(double w, double h) const
{
    if (auto* ctx = context())
        return {ctx->scale().w(w), ctx->scale().h(h)};
    return {w, h};
}

bool SelectColorViewLogic::openPalette()
{
    const auto& m = value();
    const msg::ColorPaletteArguments args{m.color, m_nodeId, model::selectColorTypeCode(m_type)};
    return showNewWindow(model::json::dump(args.toJson()), unitsOfOpener(620, 620), true).has_value();
}

bool SelectColorViewLogic::openBorderWindow()
{
    auto n = node();
    if (!n)
        return false;
    const msg::EditBorderArguments args{
        n->id, {n->borderLeft, n->borderRight, n->borderTop, n->borderBottom, n->borderStyle}};
    return showNewWindow(model::json::dump(args.toJson()), unitsOfOpener(302, 312), true).has_value();
}

void SelectColorViewLogic::setRadiusAll(bool all)
{
    if (auto n = node()) {
        n->isRadiusAll = all;
        update({value().radiusViewId});
    }
}

} // namespace ui
