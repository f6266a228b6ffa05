/*
 * Loads images by asset path and keeps those on labels and buttons sharp when the pixel ratio
 * changes. assetImage() does the work: it prefers an SVG of the same name, rendered at the exact
 * pixel size, and falls back to scaling the raster file. The label and the button's keeper both
 * remember the ratio they last rendered for, check it again on show and screen events, and render
 * only when it differs or has been reset to 0.
 */
#include "ui/shared/widgets/asset_image.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

// The images live in a static library: their resource is registered by hand before first use;
// the macro must stand outside any namespace.
static void initImageResource()
{
    Q_INIT_RESOURCE(images);
}

namespace ui {

namespace {

// The first of the resource copy and the copy beside the program that exists.
QString locate(const QString& assetPath)
{
    // A function-local static is initialised once, on the first call, so registration comes ahead
    // of the first resource lookup.
    static const bool registered = (initImageResource(), true);
    (void)registered;
    const QString resource = QStringLiteral(":/") + assetPath;
    if (QFileInfo::exists(resource))
        return resource;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(assetPath);
    if (QFileInfo::exists(beside))
        return beside;
    // An empty string tells the caller that neither copy exists.
    return {};
}

// Renders a button's icon again whenever its pixel ratio may have changed.
class AssetIconKeeper : public QObject {
public:
    explicit AssetIconKeeper(QAbstractButton* button) : QObject(button), m_button(button)
    {
        // setAssetIcon() finds the keeper by this name and casts on the strength of it, so the
        // name must match there and belong to no other direct child of the button.
        setObjectName(QStringLiteral("assetIconKeeper"));
        button->installEventFilter(this);
    }
    void setAsset(const QString& assetPath, QSize size)
    {
        if (assetPath == m_asset && size == m_size)
            return;
        m_asset = assetPath;
        m_size = size;
        // No real ratio equals 0, so this makes render() go past its comparison although the
        // screen is the same.
        m_dpr = 0;
        render();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_button) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
            case QEvent::DevicePixelRatioChange:
#endif
                render();
                break;
            default:
                break;
            }
        }
        // The event is only observed; the button still handles it.
        return QObject::eventFilter(watched, event);
    }

private:
    void render()
    {
        const qreal dpr = m_button->devicePixelRatioF();
        if (qFuzzyCompare(dpr, m_dpr))
            return;
        m_dpr = dpr;
        m_button->setIconSize(m_size);
        m_button->setIcon(m_asset.isEmpty() ? QIcon() : QIcon(assetPixmap(m_asset, m_size, dpr)));
    }

    QAbstractButton* m_button;
    QString m_asset;
    QSize m_size;
    qreal m_dpr = 0;
};

// The dot counts only after the last slash: "a/b.png" gives "a/b.svg", while "a.b/c" has no
// extension and gives "a.b/c.svg".
QString svgNameOf(const QString& assetPath)
{
    if (assetPath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return assetPath;
    const int dot = assetPath.lastIndexOf(QLatin1Char('.'));
    const int slash = assetPath.lastIndexOf(QLatin1Char('/'));
    return (dot > slash ? assetPath.left(dot) : assetPath) + QStringLiteral(".svg");
}

} // namespace

// Returns a null image when nothing can be loaded. An empty logicalSize means the SVG's default
// size, or the raster's own pixels left unscaled.
QImage assetImage(const QString& assetPath, QSize logicalSize, qreal dpr)
{
    if (dpr <= 0)
        dpr = 1.0;
    const QString svg = locate(svgNameOf(assetPath));
    if (!svg.isEmpty()) {
        QSvgRenderer renderer(svg);
        if (renderer.isValid()) {
            const QSize size = logicalSize.isEmpty() ? renderer.defaultSize() : logicalSize;
            // A 24 by 24 image at ratio 1.5 gets 36 by 36 pixels.
            QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                // The inner block ends the painter before the image is changed further and
                // returned.
                QPainter p(&image);
                renderer.render(&p);
            }
            // Set after drawing, so the SVG fills the full pixel area; from here on the image
            // reports its logical size.
            image.setDevicePixelRatio(dpr);
            return image;
        }
    }
    const QString raster = locate(assetPath);
    QImage image;
    if (!raster.isEmpty() && image.load(raster) && !logicalSize.isEmpty()) {
        // Proportions are kept, so the result can be smaller than asked: a 100 by 50 raster fitted
        // to 24 by 24 at ratio 2 becomes 48 by 24 pixels.
        image = image.scaled(logicalSize * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(dpr);
    }
    return image;
}

QPixmap assetPixmap(const QString& assetPath, QSize logicalSize, qreal dpr)
{
    return QPixmap::fromImage(assetImage(assetPath, logicalSize, dpr));
}

AssetImageLabel::AssetImageLabel(const QString& assetPath, QSize size, QWidget* parent)
    : QLabel(parent), m_asset(assetPath), m_size(size)
{
    // The label's size does not depend on the image, so a missing or narrower one leaves the
    // layout unchanged and is centred.
    setFixedSize(size);
    setAlignment(Qt::AlignCenter);
    render();
}

void AssetImageLabel::setAsset(const QString& assetPath)
{
    if (assetPath == m_asset)
        return;
    m_asset = assetPath;
    m_dpr = 0;
    render();
}

bool AssetImageLabel::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        // The ratio seen in the constructor may not be that of the screen the label is finally
        // shown on.
        render();
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

void AssetImageLabel::render()
{
    const qreal dpr = devicePixelRatioF();
    if (qFuzzyCompare(dpr, m_dpr))
        return;
    m_dpr = dpr;
    setPixmap(m_asset.isEmpty() ? QPixmap() : assetPixmap(m_asset, m_size, dpr));
}

QLabel* assetImageLabel(const QString& assetPath, QSize size, QWidget* parent)
{
    return new AssetImageLabel(assetPath, size, parent);
}

void setAssetIcon(QAbstractButton* button, const QString& assetPath, QSize size)
{
    if (!button)
        return;
    // The keeper is the button's one child of that name (it has no meta-object of its own).
    auto* keeper = static_cast<AssetIconKeeper*>(
        button->findChild<QObject*>(QStringLiteral("assetIconKeeper"), Qt::FindDirectChildrenOnly));
    // A button keeps one keeper for life; a second would render the icon again with its own, older
    // asset.
    if (!keeper)
        keeper = new AssetIconKeeper(button);
    keeper->setAsset(assetPath, size);
}

} // namespace ui
