/*
 * Builds a window's header strip: a title on the left and image buttons on the right, inside an
 * area made for dragging the window. The settings are read once, in the constructor, which fills
 * the strip and hands it to the base class through setChild. The buttons draw themselves from
 * their mouse state and load their image when first painted. Callers reach them later through
 * button(), in the order of the settings.
 */
#include "ui/shared/widgets/side_window_header.h"

#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/custom_button.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace ui {

namespace {

// A header's image button, drawn as a CustomButton is (clear, its colour while the mouse is over
// it, the same colour fainter while it is held) but a button to the keyboard as well, so that a
// window's confirm and close are in reach without the mouse.
class HeaderImageButton : public QAbstractButton {
public:
    HeaderImageButton(const SideWindowHeaderButton& b, QWidget* parent)
        : QAbstractButton(parent), m_image(b.image), m_iconSize(b.iconSize), m_hover(b.hover)
    {
        setObjectName(b.objectName);
        setFixedSize(b.boxSize);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the button when the mouse enters or leaves; paintEvent reads underMouse
        // and would otherwise show an old state.
        setAttribute(Qt::WA_Hover);
        // Tab reaches the button, but a click does not take the focus from the field being edited.
        setFocusPolicy(Qt::TabFocus);
        if (b.onTap)
            connect(this, &QAbstractButton::clicked, this, b.onTap);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor fill = Qt::transparent;
        if (isDown()) {
            fill = m_hover;
            // Multiplied rather than set, so a hover colour that is already translucent becomes
            // fainter still.
            fill.setAlphaF(fill.alphaF() * CustomButton::kPressedOpacity);
        } else if (underMouse()) {
            fill = m_hover;
        }
        if (fill.alpha() > 0)
            p.fillRect(rect(), fill);
        const qreal dpr = devicePixelRatioF();
        // The image is kept between paints and fetched again when the pixel ratio changes, as when
        // the window moves to another screen.
        if (m_pixmap.isNull() || m_pixmap.devicePixelRatio() != dpr)
            m_pixmap = assetPixmap(m_image, m_iconSize, dpr);
        if (!m_pixmap.isNull()) {
            // The size in logical pixels, the unit of width(): an image of 48 pixels at a ratio of
            // 2 counts as 24, and in a box of 40 it starts at 8.
            const QSizeF shown = m_pixmap.deviceIndependentSize();
            p.drawPixmap(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), m_pixmap);
        }
    }

private:
    QString m_image;
    QSize m_iconSize;
    QColor m_hover;
    QPixmap m_pixmap;
};

} // namespace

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
    // A hidden label takes no room in the row. It already has its parent here, so showing it
    // cannot open a window of its own.
    m_title->setVisible(!s.title.isEmpty());
    row->addWidget(m_title);
    // The stretch takes the spare width and pushes the buttons to the right edge.
    row->addStretch(1);
    for (const auto& b : s.buttons) {
        auto* button = new HeaderImageButton(b, strip);
        row->addWidget(button, 0, Qt::AlignVCenter);
        m_buttons.emplace_back(button);
    }
    setChild(strip);
    setFixedHeight(s.height);
}

// An index outside the list, negative ones included, gives null, so callers have to check the
// result.
QAbstractButton* SideWindowHeader::button(int index) const
{
    return index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[index].data() : nullptr;
}

} // namespace ui
