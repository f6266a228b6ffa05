#pragma once
// What a window shows: its pixels in the backing store as they were last painted, not a fresh
// render (QWidget::grab paints everything anew and hides stale paint). For tests of widgets only.
#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>
#include <utility>

namespace qvtest {

// The part `area` of `widget` (its whole rectangle when empty) as its window shows it, in the
// screen's pixels (the picture's device pixel ratio says how many per logical pixel); null when
// the window has no picture.
inline QImage shownPicture(const QWidget* widget, QRect area = {})
{
    QCoreApplication::processEvents(); // a paint already asked for reaches the picture
    QWidget* window = widget->window();
    auto* device = window->backingStore() ? dynamic_cast<QImage*>(window->backingStore()->paintDevice()) : nullptr;
    if (!device)
        return {};
    if (area.isEmpty())
        area = widget->rect();
    const qreal dpr = device->devicePixelRatio();
    QImage part = device->copy(QRect(widget->mapTo(window, area.topLeft()) * dpr, area.size() * dpr))
                      .convertToFormat(QImage::Format_RGB32);
    part.setDevicePixelRatio(dpr);
    return part;
}

// The runs of rows of `picture` that hold a pixel `ink` says is drawn, top to bottom, each as its
// first and last row, in logical pixels.
inline QList<std::pair<int, int>> inkedRowRuns(const QImage& picture, const std::function<bool(QRgb)>& ink)
{
    QList<std::pair<int, int>> runs;
    const qreal dpr = picture.devicePixelRatio();
    int start = -1;
    for (int y = 0; y <= picture.height(); ++y) {
        bool inked = false;
        for (int x = 0; y < picture.height() && x < picture.width() && !inked; ++x)
            inked = ink(picture.pixel(x, y));
        if (inked && start < 0)
            start = y;
        if (!inked && start >= 0) {
            runs.push_back({int(start / dpr), int((y - 1) / dpr)});
            start = -1;
        }
    }
    return runs;
}

} // namespace qvtest
