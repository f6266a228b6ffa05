/*
 * Builds a title strip inside a drag area with a close button beside it, and paints the bar's
 * background behind both. Sizes are multiplied by the unit once, in the constructor, so a later
 * change of scale needs a new bar. Closing is left entirely to the callback that is handed to the
 * button.
 */
#include "ui/shared/widgets/dialog_title_bar.h"
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_button.h"
#include "ui/shared/widgets/custom_drag_to_move_area.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace ui {

DialogTitleBar::DialogTitleBar(const QString& title, std::function<void()> onClose, double unit, QWidget* parent)
    : QWidget(parent)
{
    const GlobalThemeMixin theme([unit] { return ThemeScale{unit, unit}; });
    setFixedHeight(qRound(kHeightUnits * unit));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(qRound(10 * unit), 0, 0, 0);
    row->setSpacing(0);
    m_title = new QLabel(title);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    theme.ts14NWhite().applyTo(m_title);
    row->addWidget(m_title, 1);
    // Only the title strip goes into the drag area; the button is its sibling in the outer layout,
    // so a press on the button does not land there.
    auto* drag = new DragToMoveWithoutDoubleTapArea(strip);
    outer->addWidget(drag, 1);

    const int side = qRound(16 * unit);
    // Drawn for the screen the bar shows on: it is made before it has a window.
    auto* icon = assetImageLabel(QStringLiteral("assets/images/icon_delete_small.png"), QSize(side, side));
    auto* close = new CustomButton(icon, std::move(onClose));
    close->setObjectName(QStringLiteral("dialogClose"));
    close->setHovered(QColor(255, 255, 255, 0x22));
    close->setPressed(QColor(255, 255, 255, 0x33));
    // A square as tall as the bar: with a unit of 1.5 both come to 45 pixels.
    close->setFixedSize(qRound(kHeightUnits * unit), qRound(kHeightUnits * unit));
    outer->addWidget(close);
    m_close = close;
}

void DialogTitleBar::setTitle(const QString& title)
{
    m_title->setText(title);
}

void DialogTitleBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kColor));
}

} // namespace ui
