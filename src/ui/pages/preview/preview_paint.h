#pragma once
#include "core/model/widget_node.h"
#include <QImage>
#include <QPointF>
#include <QString>

class QPainter;

namespace ui {

// The preview's side of the widget painters the canvas draws with: what differs in the preview
// (a button's pressed look and press image, a live video frame) is handed over as parameters.
// Each draws one node in its own box (0, 0, width, height).
namespace preview_paint {

void text(QPainter& p, const model::WidgetNode& node, const QString& translatedText);
void image(QPainter& p, const model::WidgetNode& node);
void button(QPainter& p, const model::WidgetNode& node, const QString& translatedLabel, bool pressed,
            const QImage& pressImage);
void slider(QPainter& p, const model::WidgetNode& node);
void containerBox(QPainter& p, const model::WidgetNode& node);
void pageBox(QPainter& p, const model::WidgetNode& page);
// Before the player is set up an empty box; then the frame fitted in black.
void video(QPainter& p, const model::WidgetNode& node, const QImage& frame, bool hasOutput);

// The slider value under a point of the slider's box: along the track, minimum at the left (at
// the bottom when vertical), cut to a whole number; none for an empty range.
std::optional<int> sliderValueAt(const model::WidgetNode& node, QPointF pos);

} // namespace preview_paint
} // namespace ui
