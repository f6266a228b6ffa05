#pragma once
#include "core/framework/base_logic.h"
#include "ui/pages/side_window/side_window_finish.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace ui {

class ColorPaletteModel : public framework::BaseModel {
public:
    QString colorViewId = QStringLiteral("color_palette_view_id");
    // The window's current colour (ARGB, alpha included), initially the one it was opened with.
    quint32 color = 0xFFFFFFFF;
    quint32 openedWith = 0xFFFFFFFF;
    qint64 nodeId = 0;
    qint64 selectColorTypeCode = 0;
    // The start arguments were read; without them the window can only be left.
    bool valid = false;
};

// The colour palette window: a free choice of colour and opacity for one colour of one node. It
// answers the home window with "changeColor" once: with the colour on confirm, without arguments
// on cancel and on every other way the window is closed. No widgets here.
class ColorPaletteLogic : public framework::ScreenLogic<ColorPaletteModel> {
    Q_OBJECT
public:
    static inline const QString& kTag = framework::tags::kColorPaletteViewState;

    // Takes the window's start arguments; false (with a console line) when they cannot be read.
    bool open(const nlohmann::ordered_json& windowArguments);

    // A change made in the picker: the window's current colour, shown at once.
    void setColor(quint32 argb);

    void confirm();
    void cancel();
    // Sends "changeColor" with `param` (null: without arguments) and ends the window.
    void windowClose(const nlohmann::ordered_json& param = nullptr);
    // The window is being closed by another road (true: it is already ending).
    void windowEnding(bool alreadyEnding);

    bool isFinished() const { return m_finish.isFinished(); }

private:
    SideWindowFinish m_finish;
};

} // namespace ui
