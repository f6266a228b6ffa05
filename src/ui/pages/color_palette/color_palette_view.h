#pragma once
#include "ui/pages/color_palette/color_palette_logic.h"
#include "ui/pages/color_palette/color_picker.h"
#include "ui/pages/side_window/side_window_page.h"

#include <QAbstractButton>
#include <QPointer>
#include <memory>

namespace ui {



// The colour palette window (620 by 620 units): a header that moves the window with a close
// button, the colour picker, and Confirm and Cancel. It takes its node id, colour and colour
// type from the window's start arguments.
class ColorPaletteView : public SideWindowPage {
    Q_OBJECT
public:
    explicit ColorPaletteView(QWidget* parent);

    ColorPaletteLogic* logic() const { return m_logic.get(); }
    ColorPicker* picker() const { return m_picker; }

protected:
    void buildContent(QWidget* content) override;
    QAbstractButton* primaryButton() const override { return m_confirm; }

private:
    std::shared_ptr<ColorPaletteLogic> m_logic;
    QPointer<ColorPicker> m_picker;
    QPointer<QAbstractButton> m_confirm;
};

} // namespace ui
