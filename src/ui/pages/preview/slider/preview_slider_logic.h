#pragma once
#include "core/framework/base_logic.h"
#include "core/model/widget_node.h"

namespace ui {

class PreviewSliderModel : public framework::BaseModel {
public:
    QString viewId = QStringLiteral("slider_id");
};

// Shared by every slider view of the window: the position lives in each view's own node.
class PreviewSliderLogic : public framework::ScreenLogic<PreviewSliderModel> {
    Q_OBJECT
public:
    static inline const QString kTag = QStringLiteral("PreviewSliderWidgetState");

    // Stores the position in the node (the layer's copy) and redraws the slider views.
    void setValue(model::WidgetNode& node, int position)
    {
        if (node.sliderDefaultValue == position)
            return;
        node.sliderDefaultValue = position;
        update({value().viewId});
    }
};

} // namespace ui
