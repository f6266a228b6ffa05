#pragma once
// What the screens draw of images, read from the painting itself: each widget of a window is
// painted alone onto a device that keeps no pixels and records every image drawn on it, with the
// size the image is drawn at in the screen's pixels. An image with fewer pixels than the place it
// fills is enlarged, hence blurred. Whatever draws it (a label, a button's icon, a row that paints
// its own) is seen the same way, so no image of a screen escapes the count; a label, which
// enlarges a picture of too few pixels itself before it paints it, is judged by the picture it
// holds.
#include <QSizeF>
#include <QString>
#include <QStringList>

class QWidget;

namespace qvtest {

struct DrawnImage {
    QString widget; // object name and class of the widget that drew it
    QSizeF pixels;  // the part of the image drawn, in its own pixels
    QSizeF target;  // where it went, in the screen's pixels
};

// Every image the visible widgets of `root` (itself included) draw at the pixel ratio `ratio`.
std::vector<DrawnImage> drawnImages(const QWidget* root, qreal ratio);

// The images of `root` drawn larger than their pixels at its window's pixel ratio, described.
QStringList enlargedImages(const QWidget* root);

} // namespace qvtest
