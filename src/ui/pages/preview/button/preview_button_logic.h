#pragma once
#include "core/framework/base_logic.h"
#include "core/model/widget_node.h"
#include <QImage>
#include <qcoro/qcorotask.h>

namespace ui {

class PreviewButtonModel : public framework::BaseModel {
public:
    QString viewId = QStringLiteral("button_id");
    // A pointer is down on this button (each button has its own).
    bool pressed = false;
    // The press background image, decoded ahead of the first press.
    QImage pressImage;
};

class PreviewButtonLogic : public framework::ScreenLogic<PreviewButtonModel> {
    Q_OBJECT
public:
    static inline const QString kTagPrefix = QStringLiteral("PreviewButtonWidgetState");

    void setPressed(bool pressed);
    // Decodes the node's press background image off the UI thread and keeps it. A result that
    // comes after the button went is dropped.
    QCoro::Task<> preloadImage(model::WidgetNodePtr node);
};

} // namespace ui
