/*
 * Draws one node's own look in its own coordinates, with the top left corner at (0, 0); the caller
 * positions the painter, and children are not drawn here. paintWidget() picks the renderer by
 * type, and the renderers share helpers for stretched images, placeholders, labels and borders.
 * Pictures come from the ImageCache in the parameters, and text from a layout cache that is
 * rebuilt only when its key changes. Apart from those caches and the static icon cache, painting
 * keeps no state between calls.
 */
#include "ui/pages/edit_project/painter/widget_painter.h"

#include "ui/pages/edit_project/painter/image_cache.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/rounded_dotted_border.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace ui::painter {

using model::WidgetNode;
using model::WidgetType;

namespace {

// Negative sizes become 0, so callers can rely on isEmpty() to skip a node that has no area.
QRectF boxOf(const WidgetNode& n)
{
    return QRectF(0, 0, std::max(0, n.width), std::max(0, n.height));
}

// How many device pixels one node unit covers where the painter draws now.
double deviceScale(const QPainter& p)
{
    const QTransform t = p.deviceTransform();
    // The determinant is the factor by which area grows, so its root is the scale of a side: a
    // uniform zoom of 2 gives 4 and then 2. Rotation does not change it, and a collapsed transform
    // falls back to 1.
    const double s = std::sqrt(std::abs(t.determinant()));
    return s > 0 ? s : 1.0;
}

// The icons of the placeholders, rendered once per size and kept; tinted so they read on the
// light placeholder while the same drawing serves the dark palette. Images, under a lock: a page's
// picture may be drawn on several threads at once.
QImage placeholderIcon(const QString& asset, int devicePixels)
{
    static std::mutex lock;
    static QHash<QString, QImage> cache;
    const QString key = asset + QLatin1Char('@') + QString::number(devicePixels);
    const std::lock_guard guard(lock);
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QImage icon = assetImage(asset, QSize(devicePixels, devicePixels), 1.0);
    if (!icon.isNull()) {
        QPainter t(&icon);
        // SourceIn keeps the icon's own alpha as the shape and replaces its colour with the tint,
        // here at 0x99, or 60 per cent opacity.
        t.setCompositionMode(QPainter::CompositionMode_SourceIn);
        t.fillRect(icon.rect(), QColor(0x34, 0x3A, 0x40, 0x99));
    }
    // Each zoom level adds a new size, so the cache is emptied once it holds more than 64 icons.
    // Images are implicitly shared, so copies already handed out stay valid.
    if (cache.size() > 64)
        cache.clear();
    cache.insert(key, icon);
    return icon;
}

void paintPlaceholder(QPainter& p, const QRectF& box, const QString& icon, double iconUnit)
{
    p.fillRect(box, QColor::fromRgba(kPlaceholderFill));
    const double side = kPlaceholderIconUnits * iconUnit;
    // The icon is rendered at the pixels it will cover: a side of 24 node units at a scale of 2
    // asks for 48 pixels. It is then drawn into the 24-unit square, so it stays sharp when zoomed
    // in.
    const int device = std::max(1, int(std::lround(side * deviceScale(p))));
    const QImage image = placeholderIcon(icon, device);
    if (image.isNull())
        return;
    const QRectF target(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    p.drawImage(target, image, QRectF(image.rect()));
}

// The image at `path` stretched over the box; false when there is none to draw.
bool paintStretched(QPainter& p, const QRectF& box, const QString& path, ImageCache* images)
{
    if (path.isEmpty() || !images)
        return false;
    const QImage img = images->image(path);
    if (img.isNull())
        return false;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(box, img);
    p.restore();
    return true;
}

// Each corner's radius, no larger than half the shorter side (so the clip stays a rounded box).
CornerRadii clampedRadii(const WidgetNode& n)
{
    const double half = std::max(0.0, std::min(n.width, n.height) / 2.0);
    // For a box of 100 by 40 the limit is 20, so a radius of 30 becomes 20 and a negative one
    // becomes 0.
    auto c = [half](int r) { return std::clamp(double(r), 0.0, half); };
    return {c(n.borderRadiusTopLeft), c(n.borderRadiusTopRight), c(n.borderRadiusBottomRight),
            c(n.borderRadiusBottomLeft)};
}

DottedBorderSpec borderSpec(const WidgetNode& n)
{
    DottedBorderSpec s;
    // A hidden border colour becomes transparent, which paintBorder() takes as the sign to draw
    // nothing.
    s.color = n.isImageBorderColorShow ? QColor::fromRgba(n.imageBorderColor) : QColor(Qt::transparent);
    s.width = std::max(0, n.borderWidth);
    s.dashed = n.borderStyle == 1;
    s.radii = {double(std::max(0, n.borderRadiusTopLeft)), double(std::max(0, n.borderRadiusTopRight)),
               double(std::max(0, n.borderRadiusBottomRight)), double(std::max(0, n.borderRadiusBottomLeft))};
    // The order here is top, left, right, bottom, whereas the radii above run clockwise from the
    // top left.
    s.sides = {n.borderTop, n.borderLeft, n.borderRight, n.borderBottom};
    return s.clamped();
}

void paintBorder(QPainter& p, const QRectF& box, const WidgetNode& n)
{
    const DottedBorderSpec spec = borderSpec(n);
    if (spec.width <= 0 || spec.color.alpha() == 0)
        return;
    DottedBorderPainter::paint(p, box, spec);
}

Qt::Alignment alignmentOf(int align)
{
    switch (align) {
    case 0: return Qt::AlignLeft;
    case 1: return Qt::AlignHCenter;
    default: return Qt::AlignRight;
    }
}

// The label of a text or button: wrapped at the box's width, centred vertically when it fits,
// cut off at the box's edges when it does not.
void paintLabel(QPainter& p, const QRectF& box, const WidgetNode& n, const WidgetPaintParams& params)
{
    // The shift leaves the alpha byte of the ARGB colour: fully transparent text is skipped before
    // any layout work is done.
    if (n.fontSize <= 0 || params.text.isEmpty() || !n.isFontColorShow || (n.fontColor >> 24) == 0)
        return;
    TextLayoutCache::Key key{params.text, n.fontFamily, n.fontSize, n.isBold, n.isItalic, n.isUnderline, n.align,
                             n.lineSpace, n.letterSpace, n.width, n.height};
    TextLayoutCache local;
    // A cache dedicated to this label is preferred, then the shared store. With neither, the local
    // one serves this call alone and the text is laid out again at each paint. The layout is a
    // reference into the chosen cache, so that cache has to live until the draw is done.
    TextLayoutCache& cache = params.textLayout ? *params.textLayout
        : params.textLayouts                   ? params.textLayouts->cacheFor(key)
                                               : local;
    const QTextLayout& layout = cache.layout(key);
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setPen(QColor::fromRgba(n.fontColor));
    layout.draw(&p, QPointF(box.left(), box.top() + cache.top()));
    p.restore();
}

} // namespace

// --- Text layout ----------------------------------------------------------------------------------

const QTextLayout& TextLayoutCache::layout(const Key& key)
{
    // The key holds everything the layout depends on, box size included, so an equal key means the
    // stored lines can be drawn as they are. Colour is not part of it: changing the colour needs
    // no new layout.
    if (m_layout && m_key && *m_key == key)
        return *m_layout;
    m_key = key;
    QFont font;
    if (!key.family.isEmpty())
        font.setFamily(key.family);
    font.setPixelSize(std::max(1, key.fontSize));
    font.setBold(key.bold);
    font.setWeight(key.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(key.italic);
    font.setUnderline(key.underline);
    if (key.letterSpace != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, key.letterSpace);
    // Laid out in page pixels and drawn at any zoom: no hinting to the pixel grid of one size.
    font.setHintingPreference(QFont::PreferNoHinting);

    QString text = key.text;
    // QTextLayout handles a single paragraph and does not break at a newline character; the
    // Unicode line separator forces the break inside it.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option(alignmentOf(key.align));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);

    // A nonzero lineSpace sets the line height in tenths of the font size: 5 at size 20 gives 1.5
    // * 20 = 30. Zero, or a value low enough to make the result 0 or less, uses the font's natural
    // line height.
    const double fixedHeight = key.lineSpace != 0 ? (1.0 + key.lineSpace / 10.0) * key.fontSize : 0;
    double y = 0;
    m_layout->beginLayout();
    for (;;) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        // The width has to be set first, as it decides which text falls on the line and therefore
        // the line's height.
        line.setLineWidth(std::max(1, key.width));
        const double height = fixedHeight > 0 ? fixedHeight : line.height();
        // Centres the line in its slot: a natural height of 24 in a slot of 30 moves it down by 3.
        // A slot smaller than the line moves it up instead.
        line.setPosition(QPointF(0, y + (height - line.height()) / 2));
        y += height;
        if (y > key.height) // what follows would be cut off anyway
            break;
    }
    m_layout->endLayout();
    // One slot of 30 in a box 50 high starts at 10. Two slots need 60, so the text starts at the
    // top and paintLabel()'s clip cuts the rest.
    m_top = y <= key.height ? (key.height - y) / 2 : 0;
    return *m_layout;
}

size_t TextLayoutStore::KeyHash::operator()(const TextLayoutCache::Key& k) const
{
    // Covers the same eleven values that paintLabel() puts into the key. A field added to the
    // key's comparison can be left out here without breaking look-ups, but nothing may be hashed
    // that equal keys could differ in.
    return qHashMulti(0, k.text, k.family, k.fontSize, k.bold, k.italic, k.underline, k.align, k.lineSpace,
                      k.letterSpace, k.width, k.height);
}

TextLayoutCache& TextLayoutStore::cacheFor(const TextLayoutCache::Key& key)
{
    // The first request for a key creates an empty cache, which layout() fills. The caller gets a
    // reference to the heap object, not to the map's slot, so it stays valid as more keys are
    // added.
    auto& cache = m_caches[key];
    if (!cache)
        cache = std::make_unique<TextLayoutCache>();
    return *cache;
}

// --- Renderers ------------------------------------------------------------------------------------

QString labelSource(const WidgetNode& n)
{
    if (n.type == WidgetType::text)
        return n.text;
    if (n.type == WidgetType::button)
        return n.buttonState != 0 ? n.pressText : n.text;
    return {};
}

void paintTextWidget(QPainter& p, const WidgetNode& n, const WidgetPaintParams& params)
{
    paintLabel(p, boxOf(n), n, params);
}

void paintButtonWidget(QPainter& p, const WidgetNode& n, const WidgetPaintParams& params)
{
    const QRectF box = boxOf(n);
    if (box.isEmpty())
        return;
    // A pressed state given by the caller overrides the one stored in the node.
    const bool pressed = params.pressed.value_or(n.buttonState != 0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so background, picture, label and border are all cut to the
    // same rounded shape.
    p.setClipPath(DottedBorderPainter::clipPath(box, clampedRadii(n)), Qt::IntersectClip);
    if (n.isBackgroundColorShow)
        p.fillRect(box, QColor::fromRgba(pressed ? n.pressBackgroundColor : n.backgroundColor));
    // The supplied press image is used only when the node also names one; otherwise the picture
    // for the current state comes from the cache, and a missing one leaves the background colour
    // showing.
    if (pressed && !n.pressBackgroundImagePath.isEmpty() && !params.pressImage.isNull()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(box, params.pressImage);
        p.restore();
    } else {
        paintStretched(p, box, pressed ? n.pressBackgroundImagePath : n.backgroundImagePath, params.images);
    }
    paintLabel(p, box, n, params);
    paintBorder(p, box, n);
    p.restore();
}

void paintImageWidget(QPainter& p, const WidgetNode& n, const WidgetPaintParams& params)
{
    const QRectF box = boxOf(n);
    if (box.isEmpty())
        return;
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    if (!paintStretched(p, box, n.imagePath, params.images))
        paintPlaceholder(p, box, model::widgetTypeImage(WidgetType::image), params.iconUnit);
    p.setRenderHint(QPainter::Antialiasing);
    paintBorder(p, box, n); // the radii shape the border only: the picture keeps square corners
    p.restore();
}

double sliderFraction(const WidgetNode& n)
{
    if (n.sliderMaxValue <= n.sliderMinValue)
        return 0; // no range: the thumb rests at the minimum end
    // Defaults outside the range rest at its nearer end. With a range of 0 to 200, a default of 50
    // gives 0.25. The earlier return keeps clamp's bounds in order and the divisor above zero.
    const double v = std::clamp(n.sliderDefaultValue, n.sliderMinValue, n.sliderMaxValue);
    return (v - n.sliderMinValue) / double(n.sliderMaxValue - n.sliderMinValue);
}

namespace {

struct SliderGeometry {
    bool vertical = false;
    double radius = 0;
    QPointF start, end; // the track from the minimum end to the maximum end
    QPointF thumb;
};

SliderGeometry sliderGeometry(const WidgetNode& n)
{
    SliderGeometry g;
    g.vertical = n.sliderDirection == 1;
    const double w = std::max(0, n.width), h = std::max(0, n.height);
    const double across = g.vertical ? w : h;
    const double along = g.vertical ? h : w;
    // The thumb is at most 10 units in radius, shrinks to fit a small box and never falls below 1.
    // A box of 200 by 30 gives min(10, 15, 100) = 10.
    g.radius = std::max(1.0, std::min({10.0, across / 2, along / 2}));
    const double f = sliderFraction(n);
    if (g.vertical) {
        // The y axis points down, so the minimum end has the larger y.
        g.start = QPointF(w / 2, h - g.radius); // minimum at the bottom
        g.end = QPointF(w / 2, g.radius);
    } else {
        // The track is inset by the radius so the thumb stays inside the box at both ends. In the
        // 200 by 30 box it runs from x = 10 to x = 190, and a fraction of 0.25 puts the thumb at x
        // = 55.
        g.start = QPointF(g.radius, h / 2);
        g.end = QPointF(w - g.radius, h / 2);
    }
    g.thumb = g.start + (g.end - g.start) * f;
    return g;
}

} // namespace

// Uses the same geometry as the painting, so the point returned is exactly where the thumb is
// drawn.
QPointF sliderThumbCentre(const WidgetNode& n)
{
    return sliderGeometry(n).thumb;
}

void paintSliderWidget(QPainter& p, const WidgetNode& n, const WidgetPaintParams&)
{
    if (n.width <= 0 || n.height <= 0)
        return;
    const SliderGeometry g = sliderGeometry(n);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double thickness = std::max(1.0, std::min(4.0, g.radius));
    QPen pen(QColor::fromRgba(kSliderInactive), thickness, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // The inactive part goes first, so the active part's round cap lies over it where they meet,
    // and the thumb then covers the joint.
    p.drawLine(g.thumb, g.end);
    pen.setColor(QColor::fromRgba(kSliderActive));
    p.setPen(pen);
    p.drawLine(g.start, g.thumb);
    // The thumb: a white disc with a thin ring and the accent at its heart.
    p.setPen(QPen(QColor(0, 0, 0, 0x30), 1));
    p.setBrush(Qt::white);
    // The ring's pen is 1 unit wide and straddles the outline, so half a unit less puts its outer
    // edge at the full radius.
    p.drawEllipse(g.thumb, g.radius - 0.5, g.radius - 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kSliderActive));
    p.drawEllipse(g.thumb, g.radius * 0.5, g.radius * 0.5);
    p.restore();
}

void paintVideoWidget(QPainter& p, const WidgetNode& n, const WidgetPaintParams& params)
{
    const QRectF box = boxOf(n);
    if (box.isEmpty())
        return;
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    // A live frame that is given but still null means playback has no picture yet: the box stays
    // black and neither the first image nor the placeholder is shown.
    if (params.liveFrame) {
        p.fillRect(box, Qt::black);
        if (!params.liveFrame->isNull()) {
            QSizeF size = QSizeF(params.liveFrame->size());
            // Fits the whole frame inside the box: 1920 by 1080 in 400 by 400 becomes 400 by 225,
            // leaving a black band of 87.5 above and below.
            size.scale(box.size(), Qt::KeepAspectRatio);
            const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                                size.width(), size.height());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, *params.liveFrame);
        }
    } else if (!paintStretched(p, box, n.videoFirstImagePath, params.images)) {
        paintPlaceholder(p, box, model::widgetTypeImage(WidgetType::video), params.iconUnit);
    }
    p.restore();
}

void paintContainerBox(QPainter& p, const WidgetNode& n, const WidgetPaintParams& params)
{
    const QRectF box = boxOf(n);
    if (box.isEmpty())
        return;
    if (n.isBackgroundColorShow)
        p.fillRect(box, QColor::fromRgba(n.backgroundColor));
    if (n.backgroundImagePath.isEmpty() || !params.images)
        return;
    QSize original;
    const QImage img = params.images->image(n.backgroundImagePath, &original);
    if (img.isNull())
        return; // a missing image leaves the box as it is
    // At the image's own size from the corner, scaled down (proportions kept) where larger.
    QSizeF size = original.isValid() ? QSizeF(original) : QSizeF(img.size());
    // The file's own size is used because the cache may have decoded it smaller. A 300 by 100
    // image in a 150 by 150 box is drawn at 150 by 50, and a 50 by 50 image keeps its size.
    if (size.width() > box.width() || size.height() > box.height())
        size.scale(box.size(), Qt::KeepAspectRatio);
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), size), img);
    p.restore();
}

void paintPageBox(QPainter& p, const WidgetNode& page, const WidgetPaintParams& params)
{
    const QRectF box = boxOf(page);
    if (page.isBackgroundColorShow)
        p.fillRect(box, QColor::fromRgba(page.backgroundColor));
    // The result is ignored on purpose of layering: without a picture the page simply shows its
    // colour, with no placeholder.
    paintStretched(p, box, page.backgroundImagePath, params.images);
}

void paintWidget(QPainter& p, const WidgetNode& n, const WidgetPaintParams& params)
{
    // There is no default case, so compilers that check switches over enums can report a widget
    // type added without a renderer.
    switch (n.type) {
    case WidgetType::text: paintTextWidget(p, n, params); break;
    case WidgetType::button: paintButtonWidget(p, n, params); break;
    case WidgetType::image: paintImageWidget(p, n, params); break;
    case WidgetType::slider: paintSliderWidget(p, n, params); break;
    case WidgetType::video: paintVideoWidget(p, n, params); break;
    case WidgetType::container: paintContainerBox(p, n, params); break;
    case WidgetType::page: paintPageBox(p, n, params); break;
    }
}

} // namespace ui::painter
