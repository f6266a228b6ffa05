#pragma once
#include <QSizeF>

namespace framework {

// The screen-size adapter of one window: lengths are written in design units and scaled to the
// window's content size when they are computed.
//  - width units: content width / design width
//  - height units: max(content height, 700) / design height (the 700 floor only while it is on)
//  - radius units: the smaller of the two factors
//  - font units: the width factor
// The home and command windows re-base on their page's own size at every layout, floor off, so
// one unit is one logical pixel there.
class ScreenScale {
public:
    static constexpr double kHeightFloor = 700.0;

    ScreenScale() = default;
    explicit ScreenScale(QSizeF designSize) { setDesignSize(designSize); }

    // Design size from the window table, with the height floor on.
    void setDesignSize(QSizeF designSize);
    // The window's current content size in logical pixels.
    void setContentSize(QSizeF contentSize);
    // Design size := content size := `size`, floor off.
    void rebase(QSizeF size);

    QSizeF designSize() const { return m_design; }
    QSizeF contentSize() const { return m_content; }
    bool heightFloor() const { return m_floor; }

    double widthFactor() const;
    double heightFactor() const;
    double radiusFactor() const;

    double w(double units) const { return units * widthFactor(); }
    double h(double units) const { return units * heightFactor(); }
    double r(double units) const { return units * radiusFactor(); }
    double sp(double units) const { return units * widthFactor(); }

private:
    QSizeF m_design{1366, 728};
    QSizeF m_content{1366, 728};
    bool m_floor = true;
};

} // namespace framework
