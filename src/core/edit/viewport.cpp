/*
 * Changes the zoom and pan kept in the shared model and asks the affected views to rebuild. The
 * zoom is stored only as text: each use parses it through scale(), and a wheel step writes it back
 * through zoomTextFor(). Both point conversions apply the same origin, pan and scale, so they undo
 * each other. reset() asks for no rebuild.
 */
#include "core/edit/viewport.h"

#include "core/edit/edit_project_model.h"
#include "core/edit/group_geometry.h"

#include <algorithm>
#include <cmath>

namespace edit {

namespace {
// These limits bind the wheel only; a menu choice is stored as given.
constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 2.0;
// One notch of a wheel, in eighths of a degree.
constexpr double kWheelNotch = 120.0;
} // namespace

Viewport::Viewport(EditProjectModel& model, std::function<void(const QStringList&)> rebuild)
    : m_model(model), m_rebuild(std::move(rebuild))
{
}

double Viewport::scale() const
{
    // A zero, negative or unreadable text gives 1, so toPagePoint never divides by zero.
    const QString& t = m_model.zoomText;
    const int pct = t.indexOf(QLatin1Char('%'));
    bool ok = false;
    const double v = (pct < 0 ? t : t.left(pct)).toDouble(&ok);
    return ok && v > 0 ? v / 100.0 : 1.0;
}

QString Viewport::zoomTextFor(double factor)
{
    // Rounds to a whole percent: 1.256 becomes "126%".
    return QString::number(static_cast<qint64>(roundHalfAway(factor * 100.0))) + QLatin1Char('%');
}

void Viewport::zoomByWheel(QPointF angleDelta)
{
    auto& m = m_model;
    const double dy = angleDelta.y();
    const double dx = angleDelta.x();
    // Start and end events of a scroll phase carry no movement.
    if (dy == 0 && dx == 0)
        return;
    // A turn towards the user (negative in Qt) zooms out; away from the user, or a purely
    // horizontal scroll, zooms in.
    const double amount = dy != 0 ? dy : std::abs(dx);
    int direction = 0;
    // One event of a notch or more is a single step however large it is, and drops any part
    // collected before.
    if (std::abs(amount) >= kWheelNotch) {
        direction = amount > 0 ? 1 : -1;
        m_wheelRemainder = 0;
    } else {
        if (m_wheelRemainder != 0 && (m_wheelRemainder > 0) != (amount > 0))
            m_wheelRemainder = 0; // turned the other way: start a new notch
        m_wheelRemainder += amount;
        if (std::abs(m_wheelRemainder) >= kWheelNotch) {
            direction = m_wheelRemainder > 0 ? 1 : -1;
            // Keeps the excess for the next notch: three events of 50 reach 150, make one step and
            // leave 30.
            m_wheelRemainder -= direction * kWheelNotch;
        }
    }
    if (!direction)
        return;
    // With a zoomStep of 0.1, "100%" goes to "110%". At a limit the text stays the same, and the
    // test below skips the rebuild.
    const double factor = std::clamp(scale() + direction * m.zoomStep, kMinZoom, kMaxZoom);
    const QString text = zoomTextFor(factor);
    if (text == m.zoomText)
        return;
    m.zoomText = text;
    m_rebuild({m.previewViewId, m.borderViewId, m.editViewId});
}

void Viewport::chooseZoom(const QString& zoomText)
{
    auto& m = m_model;
    m.zoomText = zoomText;
    m_wheelRemainder = 0;
    m_rebuild({m.scaleViewId, m.previewViewId, m.feedbackViewId, m.borderViewId});
}

void Viewport::panBy(QPointF screenDelta)
{
    auto& m = m_model;
    if (screenDelta.isNull())
        return;
    m.panOffset += screenDelta;
    m_rebuild({m.previewViewId, m.borderViewId});
}

void Viewport::reset()
{
    m_model.panOffset = {};
    m_model.zoomText = QStringLiteral("100%");
}

std::optional<QPointF> Viewport::toPagePoint(QPointF s) const
{
    if (!m_model.canvasOrigin)
        return std::nullopt;
    // The pan is in screen pixels, so it comes off before the division. With origin (100, 50), pan
    // (20, 0) and 200%, screen point (220, 150) is page point (50, 50).
    return (s - *m_model.canvasOrigin - m_model.panOffset) / scale();
}

std::optional<QPointF> Viewport::toScreenPoint(QPointF p) const
{
    if (!m_model.canvasOrigin)
        return std::nullopt;
    return *m_model.canvasOrigin + m_model.panOffset + p * scale();
}

} // namespace edit
