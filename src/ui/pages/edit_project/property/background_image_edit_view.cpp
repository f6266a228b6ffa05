/*
 * Shows a node's media in a square painted by hand and turns clicks into calls on the panel's edit
 * logic. Data comes in through refill(), which reads the path from the node, switches the delete
 * button and hands the path to the tile; the tile loads the picture then and paints from it
 * afterwards. Clicks go the other way, through pick() and remove(), which name the node by its id
 * and leave the tile as it is until a later refill().
 */
#include "ui/pages/edit_project/property/background_image_edit_view.h"

#include "core/i18n/language_text.h"
#include "core/storage/storage_path.h"
#include "ui/pages/edit_project/property/icon_button.h"
#include "ui/shared/widgets/asset_image.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace ui {

using edit::rules::PanelKind;

class BackgroundImageEditView::Tile : public QWidget {
public:
    Tile(PropertyPanel* panel, QWidget* parent) : QWidget(parent), m_panel(panel)
    {
        setObjectName(QStringLiteral("mediaTile"));
        setFixedSize(qRound(panel->w(120)), qRound(panel->w(120)));
        setCursor(Qt::PointingHandCursor);
    }
    // Hides QWidget::show() for callers that hold a Tile, so plain visibility has to be set
    // another way, such as setVisible().
    void show(const QString& path)
    {
        m_empty = path.isEmpty();
        // A file that is gone shows as set, without a picture; the delete button clears it.
        m_picture = m_empty ? QPixmap() : QPixmap(storage::StoragePath::toFileSystem(path));
        update();
    }
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Half a pixel in from each edge, so the one pixel frame is not cut off: a 120 pixel tile
        // gives a box from 0.5 to 119.5.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_empty) {
            m_panel->theme().kvd2Border5B5F69().paint(p, box);
            const int s = qRound(m_panel->w(36));
            const QPixmap up = assetPixmap(QStringLiteral("assets/images/icon_upload.png"), QSize(s, s), devicePixelRatioF());
            p.drawPixmap(QPointF((width() - s) / 2.0, (height() - s) / 2.0 - m_panel->h(8)), up);
            const TextStyle& ts = m_panel->theme().ts12NADB4BA();
            p.setFont(ts.font(font()));
            p.setPen(ts.color);
            const QRectF textBox(0, height() - m_panel->h(30), width(), m_panel->h(24));
            p.drawText(textBox, Qt::AlignHCenter | Qt::AlignBottom,
                       m_panel->tr(QStringLiteral("edit_project_page_upload_image")));
            return;
        }
        if (!m_picture.isNull()) {
            // Leaves two pixels free on each side. In a 120 pixel tile the box is 119 wide, so a
            // 200 by 100 picture is fitted into 115 by 115 and comes out 115 by 57.5; smaller
            // pictures are enlarged as well.
            const QSizeF fitted = QSizeF(m_picture.size()).scaled(box.size() - QSizeF(4, 4), Qt::KeepAspectRatio);
            const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
            p.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
        }
        p.setPen(QPen(QColor(0xFFD3D3D3), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The release must still be inside the tile, so dragging off before letting go cancels the
        // tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap)
            onTap();
    }

private:
    PropertyPanel* m_panel;
    QPixmap m_picture;
    bool m_empty = true;
};

namespace {
QString titleOf(PanelKind kind)
{
    switch (kind) {
    case PanelKind::image:
        return QStringLiteral("edit_project_page_property_image");
    case PanelKind::video:
        return QStringLiteral("edit_project_page_property_video");
    default:
        return QStringLiteral("edit_project_page_property_background_image");
    }
}
} // namespace

BackgroundImageEditView::BackgroundImageEditView(PropertyPanel* panel) : PanelPart(panel)
{
    setObjectName(QStringLiteral("mediaPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(panel->h(8)));
    m_title = new QLabel(panel->tr(titleOf(panel->kind())), this);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    panel->theme().ts14NWhite().applyTo(m_title);
    column->addWidget(m_title);
    m_tile = new Tile(panel, this);
    m_tile->onTap = [this] { pick(); };
    column->addWidget(m_tile, 0, Qt::AlignLeft);
    const int d = qRound(panel->w(18));
    // A child of the tile, so it lies over the picture and move() counts from the tile's corner,
    // not from this view's.
    m_delete = new IconButton(QSize(d, d), QSize(d, d), [this] { remove(); }, m_tile);
    m_delete->setObjectName(QStringLiteral("mediaDelete"));
    m_delete->setIcon(QStringLiteral("assets/images/icon_delete.png"));
    m_delete->move(m_tile->width() - d - qRound(panel->w(3)), qRound(panel->w(3)));
    m_delete->hide();
}

void BackgroundImageEditView::refill(const edit::fields::FieldScope& s)
{
    const QString path = s.node ? edit::rules::shownMediaPath(*s.node) : QString();
    m_delete->setVisible(!path.isEmpty());
    // The same path is not loaded again, so repeated refills cost little. An empty path goes
    // through each time and only resets the tile to its upload look.
    if (path == m_path && !path.isEmpty())
        return;
    m_path = path;
    m_tile->show(path);
}

void BackgroundImageEditView::pick()
{
    auto* logic = panel()->editLogic();
    if (logic && panel()->node())
        logic->pickNodeMedia(panel()->nodeId()); // not awaited: the setter refreshes the panel
}

void BackgroundImageEditView::remove()
{
    auto* logic = panel()->editLogic();
    if (logic && panel()->node())
        logic->removeNodeMedia(panel()->nodeId());
}

} // namespace ui
