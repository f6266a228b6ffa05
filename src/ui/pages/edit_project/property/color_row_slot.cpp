/*
 * Connects a panel to a colour row that is built elsewhere. The constructor packs the inputs,
 * passes them to the panel's factory and lays out the row it gets back; later refills are
 * forwarded to that row.
 */
#include "ui/pages/edit_project/property/color_row_slot.h"

#include <QVBoxLayout>

namespace ui {

using model::SelectColorType;

ColorRowInputs ColorRowSlot::inputsFor(PropertyPanel* panel, SelectColorType type, QStringList fieldIds)
{
    ColorRowInputs in;
    in.panel = panel;
    in.type = type;
    // The show callback may outlive the panel, so it holds a guarded pointer and does nothing once
    // the panel is gone. The node id is read at the call, not here.
    QPointer<PropertyPanel> p(panel);
    auto setter = [](SelectColorType t) -> void (edit::EditProjectLogic::*)(qint64, bool) {
        switch (t) {
        case SelectColorType::textFontColor:
        case SelectColorType::buttonTextColor:
            return &edit::EditProjectLogic::setFontColorShow;
        case SelectColorType::imageBorderColor:
        case SelectColorType::buttonBorderColor:
            return &edit::EditProjectLogic::setBorderColorShow;
        default:
            return &edit::EditProjectLogic::setBackgroundColorShow;
        }
    }(type);
    in.show = [p, setter](bool on) {
        if (p && p->editLogic())
            (p->editLogic()->*setter)(p->nodeId(), on);
    };
    in.fieldIds = std::move(fieldIds);
    return in;
}

ColorRowSlot::ColorRowSlot(PropertyPanel* panel, SelectColorType type, QStringList fieldIds) : PanelPart(panel)
{
    setObjectName(QStringLiteral("colorRow_%1").arg(model::selectColorTypeCode(type)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (const auto& makeRow = panel->columnParts().colorRow)
        m_row = makeRow(inputsFor(panel, type, std::move(fieldIds)), this);
    // Also false when a factory exists but returned no row, so both cases keep the empty place.
    if (m_row)
        layout->addWidget(m_row);
    else
        setFixedSize(qRound(panel->w(260)), qRound(panel->h(30))); // the colour line's place
}

void ColorRowSlot::refill(const edit::fields::FieldScope& s)
{
    if (m_row)
        m_row->refill(s);
}

} // namespace ui
