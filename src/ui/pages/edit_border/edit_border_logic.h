#pragma once
#include "core/framework/base_logic.h"
#include "core/model/window_messages.h"
#include "ui/pages/side_window/side_window_finish.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace ui {

class EditBorderModel : public framework::BaseModel {
public:
    QString borderStyleViewId = QStringLiteral("border_style_view_id");
    QString borderTopViewId = QStringLiteral("border_top_view_id");
    QString borderBottomViewId = QStringLiteral("border_bottom_view_id");
    QString borderLeftViewId = QStringLiteral("border_left_view_id");
    QString borderRightViewId = QStringLiteral("border_right_view_id");
    qint64 nodeId = 0;
    model::messages::BorderSides sides;
    bool valid = false;
};

// The border window: which sides of a button's or image's border are drawn and whether solid or
// dashed. Every change goes to the home window at once ("editBorder" with "showMask" true, shown
// live there without a snapshot); closing sends the values a last time with "showMask" false,
// which takes the one snapshot of the whole edit. No widgets here.
class EditBorderLogic : public framework::ScreenLogic<EditBorderModel> {
    Q_OBJECT
public:
    static inline const QString& kTag = framework::tags::kEditBorderViewState;
    enum class Side { top, bottom, left, right };

    bool open(const nlohmann::ordered_json& windowArguments);

    static bool isDrawn(const model::messages::BorderSides& sides, Side side);
    // A tap on a side's bar: the side flips, its bar redraws, the change is sent.
    void toggleSide(Side side);
    // A choice of the style menu (0 solid, 1 dashed), sent also when it was the style already.
    void chooseStyle(int style);

    // Sends the present values ("showMask" as given); nothing once the window has finished.
    void invokeMethod(bool showMask = true);
    // The close button: the closing message, then the window ends.
    void windowClose();
    // The window is being closed by another road (true: it is already ending).
    void windowEnding(bool alreadyEnding);

    bool isFinished() const { return m_finish.isFinished(); }

private:
    void finishWith(bool endWindow);
    SideWindowFinish m_finish;
};

} // namespace ui
