/*
 * Lays out a grid of tiles, one for each kind the logic offers, and turns a drag on a tile into a
 * new element on the canvas. A tile paints itself and forwards its mouse events to the palette,
 * which holds all the drag state. The press notes the tile and its corner, a move past the
 * system's drag distance puts up a floating label, and the release removes it and may hand the
 * drop to the logic. A changed unit or language reaches the tiles only at the next rebuild.
 */
#include "ui/pages/edit_project/widget_palette.h"

#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "ui/pages/edit_project/canvas/canvas_view.h"
#include "ui/pages/edit_project/painter/widget_painter.h"
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/asset_image.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace ui {

using model::WidgetNode;
using model::WidgetType;

namespace {

// One kind of the palette: its icon above its name, in a thin box.
class PaletteTile : public QWidget {
public:
    PaletteTile(WidgetPalette* palette, WidgetType kind, const QString& name, const QFont& nameFont, double unit)
        : QWidget(palette), m_palette(palette), m_kind(kind), m_name(name), m_unit(unit)
    {
        setObjectName(QStringLiteral("paletteTile_") + QString::number(model::widgetTypeCode(kind)));
        setAccessibleName(name); // drawn by hand
        setCursor(Qt::OpenHandCursor);
        setFont(nameFont);
    }
    const QString& name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double u = m_unit;
        p.setPen(QPen(QColor::fromRgba(0xFF5B5F69), std::max(1.0, u)));
        p.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so the half-pixel inset keeps a one-pixel line inside
        // the widget and sharp.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2 * u, 2 * u);
        const int icon = qRound(30 * u);
        const QPixmap pm = assetPixmap(model::widgetTypeImage(m_kind), QSize(icon, icon), devicePixelRatioF());
        const QFontMetrics fm(font());
        const int gap = qRound(2 * u);
        // Icon, gap and name are centred as one block: at unit 1, a tile 80 high with a 14-pixel
        // font starts at (80 - 30 - 2 - 14) / 2 = 17.
        const int top = (height() - icon - gap - fm.height()) / 2;
        p.drawPixmap(QRect((width() - icon) / 2, top, icon, icon), pm);
        p.setPen(Qt::white);
        p.drawText(QRect(0, top + icon + gap, width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   fm.elidedText(m_name, Qt::ElideRight, width() - 2));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_palette->tilePressed(this, m_kind, e->globalPosition().toPoint());
    }
    // The pressed tile keeps the mouse until the release, so moves arrive here even when the
    // pointer is far outside it.
    void mouseMoveEvent(QMouseEvent* e) override { m_palette->tileMoved(e->globalPosition().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            m_palette->tileReleased(e->globalPosition().toPoint());
    }

private:
    WidgetPalette* m_palette;
    WidgetType m_kind;
    QString m_name;
    double m_unit;
};

} // namespace

WidgetPalette::WidgetPalette(std::shared_ptr<edit::EditProjectLogic> logic, CanvasView* canvas, QWidget* parent)
    : QWidget(parent), m_logic(std::move(logic)), m_canvas(canvas)
{
    setObjectName(QStringLiteral("widgetPalette"));
    new QGridLayout(this);
}

void WidgetPalette::setUnit(double unit)
{
    m_unit = unit > 0 ? unit : 1.0;
}

void WidgetPalette::rebuild()
{
    auto* grid = static_cast<QGridLayout*>(layout());
    // takeAt gives up the layout item but leaves its widget alive, so each is deleted separately.
    while (auto* item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    grid->setContentsMargins(0, 0, 0, 0);
    const int gap = qRound(10 * m_unit);
    grid->setHorizontalSpacing(gap);
    grid->setVerticalSpacing(gap);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!m_logic)
        return;
    const QString locale = m_locale ? m_locale() : QString();
    // Square tiles, four to a row, 10 units apart across the palette's width.
    const int side = std::max(1, (width() - 3 * gap) / 4);
    QStringList names;
    for (WidgetType kind : m_logic->value().paletteTypes)
        names << i18n::LanguageText::translate(model::widgetTypeNameKey(kind), locale);
    // The names stand in the order of paletteTypes, so index i below finds the right one. The room
    // leaves 2 units free on either side of a tile.
    const QFont nameFont = tileNameFont(names, side - 2 * qRound(2 * m_unit), m_unit, font());
    int i = 0;
    for (WidgetType kind : m_logic->value().paletteTypes) {
        auto* tile = new PaletteTile(this, kind, names.value(i), nameFont, m_unit);
        tile->setFixedSize(side, side);
        // The sixth kind, i = 5, lands in row 1, column 1.
        grid->addWidget(tile, i / 4, i % 4);
        ++i;
    }
}

QFont WidgetPalette::tileNameFont(const QStringList& names, int room, double unit, const QFont& base)
{
    // Small white text, 12 units, one unit smaller while a name would not fit its tile, down to
    // 10 (a name longer still is cut with an ellipsis): one size for all five tiles.
    QFont font(base);
    font.setWeight(QFont::Normal);
    for (int units = 12; units >= 10; --units) {
        // At unit 1.5 the sizes tried are 18, 17 and 15 pixels. An empty list of names fits at
        // once and keeps the largest.
        font.setPixelSize(std::max(1, qRound(units * unit)));
        const QFontMetrics fm(font);
        const bool fits = std::all_of(names.begin(), names.end(),
                                      [&](const QString& n) { return fm.horizontalAdvance(n) <= room; });
        if (fits)
            break;
    }
    return font;
}

QPixmap WidgetPalette::renderDefaultNode(WidgetType kind, double zoom, qreal dpr, const QString& localeCode, double unit)
{
    // The record defaults of a new node of the kind (made once: a node takes a fresh id).
    static std::map<WidgetType, model::WidgetNodePtr> defaults;
    // The first use of a kind inserts a null pointer, which the reference then lets us fill in
    // place.
    auto& node = defaults[kind];
    if (!node)
        node = WidgetNode::create(kind);
    // Rounded up so that a fractional edge is not cut off: 101 units at zoom 0.5 are 50.5 and take
    // 51 pixels. At least one pixel keeps the pixmap from being null.
    const QSize size(std::max(1, int(std::ceil(node->width * zoom))), std::max(1, int(std::ceil(node->height * zoom))));
    // Allocated in device pixels, so 51 becomes 102 at a ratio of 2. The ratio is set before the
    // painter opens, which lets the painting work in logical pixels.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.scale(zoom, zoom);
    painter::WidgetPaintParams params;
    params.text = i18n::LanguageText::translate(painter::labelSource(*node), localeCode);
    params.iconUnit = unit;
    painter::paintWidget(p, *node, params);
    return pm;
}

// Only notes where the drag would start; no image appears until tileMoved sees enough movement.
// The corner is in window coordinates and the pointer in global ones, which works because only the
// difference of two global points is ever added to the corner.
void WidgetPalette::tilePressed(QWidget* tile, WidgetType kind, QPoint global)
{
    m_pressedTile = tile;
    m_kind = kind;
    m_pressGlobal = global;
    m_tileCorner = tile->mapTo(window(), QPoint(0, 0));
    m_dragging = false;
}

void WidgetPalette::refreshDragImage()
{
    if (!m_dragImage)
        return;
    // The cast holds because tileMoved stores nothing but a QLabel here.
    auto* label = static_cast<QLabel*>(m_dragImage.data());
    const double zoom = m_logic ? m_logic->viewport().scale() : 1.0;
    label->setPixmap(renderDefaultNode(m_kind, zoom, devicePixelRatioF(), m_locale ? m_locale() : QString(), m_unit));
    label->adjustSize();
}

void WidgetPalette::tileMoved(QPoint global)
{
    if (!m_pressedTile)
        return;
    if (!m_dragging) {
        // Keeps a click with a slightly unsteady hand from becoming a drag. With a distance of 10,
        // a move of 6 across and 5 down counts as 11 and starts one.
        if ((global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        auto* image = new QLabel(window());
        image->setObjectName(QStringLiteral("paletteDragImage"));
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setStyleSheet(QStringLiteral("background: transparent;"));
        // Must be set before refreshDragImage, which works on this member and does nothing while
        // it is null.
        m_dragImage = image;
        refreshDragImage();
        image->show();
        image->raise();
    }
    // The image's corner keeps its place relative to the pointer.
    if (m_dragImage)
        m_dragImage->move(m_tileCorner + (global - m_pressGlobal));
}

void WidgetPalette::tileReleased(QPoint global)
{
    // The state is cleared before the early returns, so whichever way the release ends, the next
    // press starts afresh.
    const bool dragging = m_dragging;
    m_dragging = false;
    m_pressedTile = nullptr;
    if (m_dragImage)
        delete m_dragImage.data();
    if (m_canvas)
        m_canvas->repaintAfterOverlay();
    if (!dragging || !m_logic || !m_canvas)
        return;
    const QPoint pointer = window()->mapFromGlobal(global);
    // Only the canvas page takes a tile; anywhere else (the tree included) nothing happens.
    if (!m_canvas->pageRectInWindow().contains(QPointF(pointer)))
        return;
    m_canvas->updateCanvasOrigin();
    // Lives to the end of the function, so the language scope covers the drop below; it stays
    // empty when the window has no language.
    std::optional<i18n::ScopedLanguage> scope;
    if (m_logic->context() && m_logic->context()->language())
        scope.emplace(m_logic->context()->language());
    // The pointer decides whether the drop counts, the image's corner where it goes, so the corner
    // passed here may lie outside the page.
    m_logic->dragWidgetComplete(m_kind, QPointF(m_tileCorner + (global - m_pressGlobal)));
}

} // namespace ui
