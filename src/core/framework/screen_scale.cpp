#include "core/framework/screen_scale.h"
#include <algorithm>

namespace framework {

void ScreenScale::setDesignSize(QSizeF designSize)
{
    m_design = designSize;
    m_floor = true;
}

void ScreenScale::setContentSize(QSizeF contentSize) { m_content = contentSize; }

void ScreenScale::rebase(QSizeF size)
{
    m_design = size;
    m_content = size;
    m_floor = false;
}

double ScreenScale::widthFactor() const
{
    // A zero design size (a window not laid out yet) scales nothing rather than dividing by 0.
    return m_design.width() > 0 ? m_content.width() / m_design.width() : 1.0;
}

double ScreenScale::heightFactor() const
{
    if (m_design.height() <= 0)
        return 1.0;
    const double h = m_floor ? std::max(m_content.height(), kHeightFloor) : m_content.height();
    return h / m_design.height();
}

double ScreenScale::radiusFactor() const { return std::min(widthFactor(), heightFactor()); }

} // namespace framework
