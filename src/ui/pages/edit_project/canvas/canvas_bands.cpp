#include "ui/pages/edit_project/canvas/canvas_bands.h"

#include <algorithm>

namespace ui {

namespace {
// Band edges at whole device pixels at the usual scale factors (125 %, 150 %, 175 %).
constexpr int kBandStep = 4;
} // namespace

void PaintBands::start(int count)
{
    m_count = std::max(1, count);
    m_unplaced = true;
    m_waiting = QRegion();
}

void PaintBands::place(const QRect& area)
{
    if (!m_unplaced)
        return;
    m_unplaced = false;
    m_waiting = area;
    m_height = m_count == 1 ? std::max(1, area.height())
                            : std::max(kBandStep, (area.height() + m_count - 1) / m_count / kBandStep * kBandStep);
}

const QRegion& PaintBands::waiting(const QRect& area)
{
    place(area);
    return m_waiting;
}

QRegion PaintBands::next(const QRect& area)
{
    place(area);
    m_waiting &= area;
    if (m_waiting.isEmpty())
        return {};
    const QRect top = m_waiting.boundingRect();
    const QRegion band = m_waiting & QRect(top.left(), top.top(), top.width(), m_height);
    m_waiting -= band;
    return band;
}

void PaintBands::scrolled(int dx, int dy, const QRect& area)
{
    if (!m_waiting.isEmpty())
        m_waiting = m_waiting.translated(dx, dy) & area;
}

} // namespace ui
