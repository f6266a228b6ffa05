#include "ui/shared/widgets/side_window_header.h"

#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_button.h"

#include <QHBoxLayout>
#include <QLabel>

namespace ui {

SideWindowHeader::SideWindowHeader(SideWindowHeaderSettings s, QWidget* parent)
    : DragToMoveWithoutDoubleTapArea(nullptr, parent)
{
    setObjectName(QStringLiteral("sideWindowHeader"));
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("sideWindowHeaderStrip"));
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, s.fill);
    strip->setPalette(pal);
    strip->setFixedHeight(s.height);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(s.padding, 0, s.padding, 0);
    row->setSpacing(s.buttonSpacing);
    m_title = new QLabel(s.title, strip);
    m_title->setObjectName(QStringLiteral("sideWindowTitle"));
    s.titleStyle.applyTo(m_title);
    m_title->setVisible(!s.title.isEmpty());
    row->addWidget(m_title);
    row->addStretch(1);
    for (const auto& b : s.buttons) {
        auto* button = new CustomButton(assetImageLabel(b.image, b.iconSize, strip), b.onTap, strip);
        button->setObjectName(b.objectName);
        button->setHovered(b.hover);
        button->setPressed(b.hover);
        button->setFixedSize(b.boxSize);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button, 0, Qt::AlignVCenter);
        m_buttons.emplace_back(button);
    }
    setChild(strip);
    setFixedHeight(s.height);
}

CustomButton* SideWindowHeader::button(int index) const
{
    return index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[index].data() : nullptr;
}

} // namespace ui
