#pragma once
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QString>

class QAbstractButton;
class QWidget;

namespace ui {

// An application image by the asset path the screens name ("assets/images/icon_home.png").
// The images are our own SVG drawings stored under the same name with the extension ".svg";
// a raster file of the given name is used when there is one. Rendered at `logicalSize` (the
// drawing's own size when empty) for the device pixel ratio `dpr`, so icons stay sharp at any
// scaling. From the resources when they carry it, else from the file beside the program; a null
// pixmap when neither exists.
QPixmap assetPixmap(const QString& assetPath, QSize logicalSize = {}, qreal dpr = 1.0);
// The same as an image, which any thread may make and draw (a pixmap only the window's thread).
QImage assetImage(const QString& assetPath, QSize logicalSize = {}, qreal dpr = 1.0);

// A label showing an application image at a fixed logical size, drawn for the pixel ratio of the
// screen it is shown on: rendered anew when it is shown on, or moves to, a screen of another
// ratio (a label made before it has a window learns its ratio only then).
class AssetImageLabel : public QLabel {
    Q_OBJECT
public:
    AssetImageLabel(const QString& assetPath, QSize size, QWidget* parent = nullptr);

    // An empty path shows nothing.
    void setAsset(const QString& assetPath);

protected:
    bool event(QEvent* event) override;

private:
    void render();

    QString m_asset;
    QSize m_size;
    qreal m_dpr = 0;
};

// A label showing the image at `size` logical pixels, sharp at its screen's pixel ratio.
QLabel* assetImageLabel(const QString& assetPath, QSize size, QWidget* parent = nullptr);

// Makes the image the icon of `button` at `size` logical pixels (its icon size too), drawn for the
// pixel ratio of the screen the button shows on: rendered anew when the button is shown on, or
// moves to, a screen of another ratio, so a button made before it has a window is sharp as well.
// Called again on the same button, it changes the image.
void setAssetIcon(QAbstractButton* button, const QString& assetPath, QSize size);

} // namespace ui
