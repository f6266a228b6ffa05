#include "ui/pages/edit_project/canvas/canvas_bands.h"

#include <algorithm>

namespace ui {

namespace {
// Band edges at whole device pixels at the usual scale factors (125 %, 150 %, 175 %).
constexpr int kBandStep = 4;
// What a paint costs grows with the elements and with the device pixels they cover: a band takes
// about 1,500 elements over a million device pixels (some 15-20 ms of the window's thread on this
// kind of machine), so a page painted faster than that is painted in one stretch, as any.
constexpr double kWorkPerBand = 1500.0 * 1e6;
constexpr int kMostBands = 4;
} // namespace

void PaintBands::start(size_t elements, double devicePixelRatio)
{
    m_elements = elements;
    m_ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    m_unplaced = true;
    m_waiting = QRegion();
}

void PaintBands::place(const QRect& area)
{
    if (!m_unplaced)
        return;
    m_unplaced = false;
    m_waiting = area;
    const double work = double(m_elements) * area.width() * area.height() * m_ratio * m_ratio;
    const int count = std::clamp(int(work / kWorkPerBand), 1, kMostBands);
    m_height = count == 1 ? std::max(1, area.height())
                          : std::max(kBandStep, (area.height() + count - 1) / count / kBandStep * kBandStep);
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

std::vector<QRegion> PaintBands::coming(const QRect& area)
{
    place(area);
    PaintBands rest = *this;
    std::vector<QRegion> bands;
    for (QRegion band = rest.next(area); !band.isEmpty(); band = rest.next(area))
        bands.push_back(std::move(band));
    return bands;
}

void PaintBands::scrolled(int dx, int dy, const QRect& area)
{
    if (!m_waiting.isEmpty())
        m_waiting = m_waiting.translated(dx, dy) & area;
}

} // namespace ui
