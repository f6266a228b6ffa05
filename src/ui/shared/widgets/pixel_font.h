#pragma once
#include <QFont>
#include <QWidget>

namespace ui {

// Sizes a widget's text in logical pixels, the unit the command window's lengths are given in.
inline void setPixelFont(QWidget* widget, int px)
{
    if (!widget)
        return;
    QFont f = widget->font();
    f.setPixelSize(px);
    widget->setFont(f);
}

// The input of a boxed text field inside a form: white 14-pixel text on the box's own fill. Set
// as a style sheet, because a palette does not survive a style-sheeted ancestor such as a
// scrolling form (the field would show the light default fill).
inline void styleFieldInput(QWidget* input)
{
    if (!input)
        return;
    setPixelFont(input, 14);
    input->setStyleSheet(QStringLiteral("background: transparent; color: white; border: none;"
                                        " selection-background-color: rgba(116, 96, 238, 204); selection-color: white;"));
}

} // namespace ui
