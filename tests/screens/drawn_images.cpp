/*
 * Finds the images that widgets draw with too few pixels by letting QPainter run against a paint
 * device that stores sizes instead of drawing. For each visible widget, drawnImages sets up a
 * fresh device whose engine appends to one shared vector, then renders the widget into it.
 * enlargedImages calls it at the window's own pixel ratio and turns the undersized records into
 * text.
 */
#include "drawn_images.h"
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <memory>
#include <vector>

namespace qvtest {

namespace {

// Records the images drawn; every other drawing is dropped.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating transforms, so rectangles arrive
    // untransformed and record() has to map them itself.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // Not owned: it must outlive the painting, and nothing is recorded while it is null.
    std::vector<DrawnImage>* out = nullptr;
    QString widget;

    // QPainter refuses to start on an engine whose begin() fails.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF& sr) override { record(r, sr); }
    void drawImage(const QRectF& r, const QImage&, const QRectF& sr, Qt::ImageConversionFlags) override { record(r, sr); }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}

private:
    void record(const QRectF& r, const QRectF& sr)
    {
        if (!out || r.isEmpty() || sr.isEmpty())
            return;
        // The painter's whole transform, the device's pixel ratio included.
        const QRectF target = state ? state->transform().mapRect(r) : r;
        // At ratio 1.5 a 16 x 16 rectangle is stored as a 24 x 24 target, while the source size
        // stays in image pixels.
        out->push_back({widget, sr.size(), target.size()});
    }
};

class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(QSize size, qreal ratio) : m_size(size), m_ratio(ratio) {}
    RecordingEngine engine;

    // The override is const but painting changes the engine, hence the cast.
    QPaintEngine* paintEngine() const override { return const_cast<RecordingEngine*>(&engine); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // Millimetres at the 96 dpi reported below: 960 pixels are 10 inches, or 254 mm.
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        // The integer metric cuts 1.5 to 1; the scaled one below carries the fraction.
        case PdmDevicePixelRatio: return int(m_ratio);
        case PdmDevicePixelRatioScaled: return int(m_ratio * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    qreal m_ratio;
};

// The object name comes first, so a caller can cut it off at the first space.
QString nameOf(const QWidget* w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

} // namespace

std::vector<DrawnImage> drawnImages(const QWidget* root, qreal ratio)
{
    std::vector<DrawnImage> images;
    // findChildren leaves out the root itself, so it is put in first.
    QList<QWidget*> widgets{const_cast<QWidget*>(root)};
    widgets += root->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // A widget of another window (a sub-menu opened from an entry) is that window's.
        if (!w->isVisible() || w->size().isEmpty() || w->window() != root->window() || (w != root && w->isWindow()))
            continue;
        RecordingDevice device(w->size(), ratio);
        device.engine.out = &images;
        device.engine.widget = nameOf(w);
        // Records from this index on belong to the present widget, which lets a label's be
        // replaced below.
        const size_t before = images.size();
        // The widget alone: its children are counted as widgets of their own.
        w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
        // A label enlarges a picture of too few pixels to the device's ratio itself before it
        // draws it, so the painting shows pixels enough: it is judged by the picture it holds.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->pixmap().isNull() && images.size() > before) {
            const QPixmap picture = label->pixmap();
            // Scaled contents fill the label's contents rectangle; otherwise a 24 x 24 picture of
            // ratio 1.5 shows at 16 x 16, which at screen ratio 1.5 gives a 24 x 24 target.
            const QSizeF shown = label->hasScaledContents() ? QSizeF(label->contentsRect().size())
                                                            : picture.deviceIndependentSize();
            images.resize(before);
            images.push_back({nameOf(w), QSizeF(picture.size()), shown * ratio});
        }
    }
    return images;
}

// Falling short in one dimension is enough: 16 pixels over 24 are reported, 23 over 24 are not. A
// hidden root yields an empty list.
QStringList enlargedImages(const QWidget* root)
{
    QStringList enlarged;
    const qreal ratio = root->window()->devicePixelRatioF();
    for (const DrawnImage& image : drawnImages(root, ratio)) {
        // A pixel of rounding is no blur.
        if (image.pixels.width() + 1 < image.target.width() || image.pixels.height() + 1 < image.target.height())
            enlarged << QStringLiteral("%1: %2x%3 pixels drawn over %4x%5")
                            .arg(image.widget)
                            .arg(image.pixels.width())
                            .arg(image.pixels.height())
                            .arg(image.target.width())
                            .arg(image.target.height());
    }
    // A widget drawing several images at the same sizes gives identical lines, of which one is
    // kept.
    enlarged.removeDuplicates();
    return enlarged;
}

} // namespace qvtest
