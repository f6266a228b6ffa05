#pragma once
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace edit {

class EditProjectModel;

// The editing screen's view of the page: the zoom (the zoom text the zoom box shows is its one
// record), the pan and the canvas origin, and the conversions between screen and page points
// through them. The state lives in the screen's model, where the views read it; this class holds
// the rules that change it and the part of a wheel notch a high-resolution wheel has turned.
class Viewport {
public:
    // `rebuild` asks the views of those ids to rebuild after a change.
    Viewport(EditProjectModel& model, std::function<void(const QStringList&)> rebuild);

    // The zoom factor the zoom text names ("125%" is 1.25); 1 for a text that names none.
    double scale() const;
    // One wheel event over the canvas (angle delta in eighths of a degree, as the wheel reports
    // it): a step of the zoom per notch, between 50% and 200%. A high-resolution wheel adds up
    // to one step per notch; turned the other way, the part of a notch so far is dropped.
    void zoomByWheel(QPointF angleDelta);
    // A zoom menu choice.
    void chooseZoom(const QString& zoomText);
    static QString zoomTextFor(double factor);
    // Pan by a movement in screen pixels.
    void panBy(QPointF screenDelta);
    // Back to no pan at 100%, as a project is shown.
    void reset();

    // Screen and page points through the canvas origin, the pan and the zoom; none without a canvas.
    std::optional<QPointF> toPagePoint(QPointF screenPoint) const;
    std::optional<QPointF> toScreenPoint(QPointF pagePoint) const;

private:
    EditProjectModel& m_model;
    std::function<void(const QStringList&)> m_rebuild;
    double m_wheelRemainder = 0;
};

} // namespace edit
