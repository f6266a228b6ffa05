#pragma once
#include <QRect>
#include <QRegion>
#include <cstddef>
#include <vector>

namespace ui {

// The first paint of a page that came with thousands of elements, made in bands from the top,
// each band in a turn of the event loop of its own: the window's thread answers in between
// instead of painting the whole page in one stretch, and the page shows from the top down. Until
// its band is due, a part of the viewport shows the background alone, whatever asks for its
// repaint meanwhile (the window's first paint of the screen, a change, a scroll).
class PaintBands {
public:
    // All of the viewport waits, to be painted in bands as many as a page of `elements` takes at
    // its size; its area is taken when it is first needed (a screen just built has not laid its
    // viewport out yet).
    void start(size_t elements, double devicePixelRatio);
    // The next band is due: what of it is left within `area` (the viewport's); empty once
    // nothing waits.
    QRegion next(const QRect& area);
    // The bands next() would give from now on, in their order, left waiting.
    std::vector<QRegion> coming(const QRect& area);
    // What waits for its band.
    const QRegion& waiting(const QRect& area);
    // What the viewport shows moved by (dx, dy), as a scroll moves it.
    void scrolled(int dx, int dy, const QRect& area);
    bool done() const { return !m_unplaced && m_waiting.isEmpty(); }

private:
    void place(const QRect& area);

    QRegion m_waiting;
    size_t m_elements = 0;
    double m_ratio = 1;
    bool m_unplaced = false;
    int m_height = 0;
};

} // namespace ui
