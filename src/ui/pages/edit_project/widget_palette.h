#pragma once
#include "core/edit/edit_project_logic.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace ui {

class CanvasView;

// The palette of element kinds: one tile per kind the logic offers, four to a row. Dragging a
// tile carries a floating image of a new node of that kind, drawn by its renderer at the present
// zoom, inside the window (no platform drag); let go over the canvas page, it drops the kind
// where the image's top-left corner lies.
class WidgetPalette : public QWidget {
    Q_OBJECT
public:
    WidgetPalette(std::shared_ptr<edit::EditProjectLogic> logic, CanvasView* canvas, QWidget* parent);

    void setUnit(double unit);
    void setLocaleCode(std::function<QString()> localeCode) { m_locale = std::move(localeCode); }
    // Builds the tiles anew (names in the present language).
    void rebuild();
    // The drag image anew at the present zoom, while a drag is on.
    void refreshDragImage();
    QWidget* dragImage() const { return m_dragImage; }

    // The font of the names under the tiles: the largest small size at which every name fits
    // `room` pixels.
    static QFont tileNameFont(const QStringList& names, int room, double unit, const QFont& base);

    // What a new node of the kind looks like on the canvas at `zoom` (a container: its box).
    static QPixmap renderDefaultNode(model::WidgetType kind, double zoom, qreal dpr, const QString& localeCode,
                                     double unit);

    // From the tiles.
    void tilePressed(QWidget* tile, model::WidgetType kind, QPoint global);
    void tileMoved(QPoint global);
    void tileReleased(QPoint global);

private:
    std::shared_ptr<edit::EditProjectLogic> m_logic;
    QPointer<CanvasView> m_canvas;
    std::function<QString()> m_locale;
    double m_unit = 1.0;

    QPointer<QWidget> m_pressedTile;
    model::WidgetType m_kind = model::WidgetType::text;
    QPoint m_pressGlobal;
    QPoint m_tileCorner; // the tile's top-left in window coordinates at the press
    bool m_dragging = false;
    QPointer<QWidget> m_dragImage;
};

} // namespace ui
