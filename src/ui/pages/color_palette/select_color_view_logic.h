#pragma once
#include "core/framework/base_logic.h"
#include "core/model/enums.h"
#include "core/model/widget_node.h"

#include <QString>
#include <functional>
#include <optional>

namespace ui {

class SelectColorViewModel : public framework::BaseModel {
public:
    QString colorViewId = QStringLiteral("color_view_id");
    QString colorAlphaViewId = QStringLiteral("color_alpha_view_id");
    QString showColorViewId = QStringLiteral("show_color_view_id");
    QString radiusViewId = QStringLiteral("radius_view_id");
    bool show = true;
    quint32 color = 0xFF000000;
    // What the hex field shows.
    QString hexText;
};

// The colour row of the property panels: one colour of one node, its opacity, its show flag,
// and (by colour type) the corner radii or the border width and the border window. The row never
// writes a colour itself: a typed colour and a palette's choice go to the home window as
// "changeColor", whose handler writes the field of the colour type. No widgets here.
class SelectColorViewLogic : public framework::ScreenLogic<SelectColorViewModel> {
    Q_OBJECT
public:
    static inline const QString& kTagPrefix = framework::tags::kSelectColorViewState;

    // Which parts of the row show for a colour type.
    static bool showsRadius(model::SelectColorType type);
    static bool showsBorderLine(model::SelectColorType type);

    // The alpha as a whole percentage, cut (not rounded): 255 "100%", 204 "80%", 127 "49%", 2 "0%".
    static QString opacityText(quint32 argb);

    // A hex entry committed on a colour: every "#" removed, six characters left, read as a colour
    // with the alpha of `current`. `fieldText` is what the field shows afterwards: the entry in
    // lower case with one "#", or the current colour's hex text again when it is refused (then
    // none is given back).
    static std::optional<quint32> readHexEntry(const QString& typed, quint32 current, QString* fieldText);

    // What the row edits; the node is taken by id at each use, so a row never holds a node.
    void setTarget(qint64 nodeId, model::SelectColorType type, std::function<model::WidgetNodePtr()> findNode,
                   std::function<void(bool)> onShow);
    qint64 nodeId() const { return m_nodeId; }
    model::SelectColorType type() const { return m_type; }

    // Takes the show flag and the colour from the node and sets the hex field from the colour.
    void refill();
    // The hex field's text: the given one, or the current colour's hex text.
    void refreshColorInputController(const std::optional<QString>& hexColor = std::nullopt);

    // The hex field lost the focus with `typed`: a valid colour other than the row's is sent as
    // "changeColor" with "showMask" true (the swatch and the opacity follow when the column
    // refills); the row's own colour sends nothing; anything else restores the field.
    void commitHex(const QString& typed);
    // The eye button.
    void toggleShow();
    // The swatch and the opacity box: the palette window with the row's colour.
    bool openPalette();
    // The border button: the border window with the node's four sides and style.
    bool openBorderWindow();
    // The corner-radius mode of the node (in memory only: no edit, no snapshot).
    void setRadiusAll(bool all);

private:
    model::WidgetNodePtr node() const { return m_findNode ? m_findNode() : nullptr; }
    QSizeF unitsOfOpener(double w, double h) const;

    qint64 m_nodeId = 0;
    model::SelectColorType m_type = model::SelectColorType::pageBackgroundColor;
    std::function<model::WidgetNodePtr()> m_findNode;
    std::function<void(bool)> m_onShow;
};

} // namespace ui
