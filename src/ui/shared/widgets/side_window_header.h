#pragma once
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/custom_drag_to_move_area.h"

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;

namespace ui {

// One image button at the right end of a side window's header.
struct SideWindowHeaderButton {
    QString objectName;
    QString image;  // asset path ("assets/images/icon_delete_small.png")
    QSize iconSize; // logical pixels
    QSize boxSize;  // logical pixels
    std::function<void()> onTap;
    // Fill while the mouse is over it or presses it.
    QColor hover = QColor::fromRgba(0xFFC42B1C);
};

struct SideWindowHeaderSettings {
    int height = 30; // logical pixels (the caller scales)
    QColor fill = QColor::fromRgba(0xFF285F94);
    // Shown as given; empty for a header without a title.
    QString title;
    TextStyle titleStyle{14, QColor(Qt::white)};
    int padding = 10;       // space left and right, logical pixels
    int buttonSpacing = 4;  // between the buttons
    std::vector<SideWindowHeaderButton> buttons; // left to right
};

// The header bar of a side window (palette, border, interaction settings): a filled strip with a
// title on the left and one or two image buttons on the right. Dragging anywhere on it moves the
// window; a double click does nothing. The buttons are buttons to the keyboard too: Tab stops at
// them, Space and Enter press them, and they wear the focus mark while they have the keyboard.
class SideWindowHeader : public DragToMoveWithoutDoubleTapArea {
    Q_OBJECT
public:
    SideWindowHeader(SideWindowHeaderSettings settings, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QAbstractButton* button(int index) const;

private:
    QLabel* m_title = nullptr;
    std::vector<QPointer<QAbstractButton>> m_buttons;
};

} // namespace ui
