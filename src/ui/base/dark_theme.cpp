/*
 * Builds one palette from the menu colour and sets it on the widget in a single step. Surfaces are
 * shades of that base, and texts are white at differing opacity.
 */
#include "ui/base/dark_theme.h"
#include <QPalette>
#include <QWidget>

namespace ui {

void applyDarkTheme(QWidget* widget)
{
    // Starting from the present palette keeps the roles not set below.
    QPalette p = widget->palette();
    const QColor base = QColor::fromRgba(kDarkMenuColor);
    p.setColor(QPalette::Window, base);
    // The factors are percentages of brightness: the base's strongest channel, 67, drops to about
    // 58 here.
    p.setColor(QPalette::Base, base.darker(115));
    p.setColor(QPalette::AlternateBase, base.lighter(110));
    p.setColor(QPalette::Button, base.lighter(120));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(0xFF, 0xFF, 0xFF, 0x80));
    p.setColor(QPalette::Highlight, QColor::fromRgba(kAccentBlue));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor::fromRgba(kAccentBlue));
    // These follow the general text colours because setting a role without a group overwrites its
    // disabled colour too.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0xFF, 0xFF, 0xFF, 0x60));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xFF, 0xFF, 0xFF, 0x60));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xFF, 0xFF, 0xFF, 0x60));
    widget->setPalette(p);
}

} // namespace ui
