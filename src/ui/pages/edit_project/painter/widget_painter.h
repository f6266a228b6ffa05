#pragma once
#include "core/model/widget_node.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <optional>
#include <unordered_map>

class QPainter;

namespace ui::painter {

class ImageCache;

// A text laid out for one node, kept until what it depends on changes. Owned by whoever draws
// the node again and again (a canvas item); without one the text is laid out per paint.
class TextLayoutCache {
public:
    struct Key {
        QString text;
        QString family;
        int fontSize = 0;
        bool bold = false, italic = false, underline = false;
        int align = 0, lineSpace = 0, letterSpace = 0;
        int width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    // The layout for `key`, laid out anew when the key differs from the last one.
    const QTextLayout& layout(const Key& key);
    // Top of the first line inside the box (the text block is centred when it fits).
    double top() const { return m_top; }
    void clear() { m_key.reset(); }

private:
    std::optional<Key> m_key;
    std::unique_ptr<QTextLayout> m_layout;
    double m_top = 0;
};

// Text layouts by what they depend on, shared by every view that draws the same label the same
// way (a page of identical buttons lays their label out once). Kept until cleared.
class TextLayoutStore {
public:
    TextLayoutCache& cacheFor(const TextLayoutCache::Key& key);
    int size() const { return int(m_caches.size()); }
    void clear() { m_caches.clear(); }

private:
    struct KeyHash {
        size_t operator()(const TextLayoutCache::Key& k) const;
    };
    std::unordered_map<TextLayoutCache::Key, std::unique_ptr<TextLayoutCache>, KeyHash> m_caches;
};

// What a renderer is given besides its node. Everything in it is resolved before painting (the
// label is translated when the item is brought up to date), so painting reads no language.
struct WidgetPaintParams {
    // The label: a text or button node's text (a pressed button's pressed text), translated.
    QString text;
    // Where decoded media come from; without one every image draws as missing.
    ImageCache* images = nullptr;
    // Optional: keeps the text layout between paints.
    TextLayoutCache* textLayout = nullptr;
    // Optional, when there is no textLayout: keeps the layouts of many views between paints.
    TextLayoutStore* textLayouts = nullptr;
    // Logical pixels per design unit, for the placeholder icons.
    double iconUnit = 1.0;

    // What the preview draws differently, as a touch panel shows it. The button's look: none
    // draws the one its buttonState says (the canvas); the preview gives each button's own
    // pointer state.
    std::optional<bool> pressed;
    // A button's press background already decoded, drawn in the pressed look instead of the file.
    QImage pressImage;
    // A playing video's picture: the box black with the picture fitted inside, proportions kept,
    // instead of the first frame or the placeholder.
    const QImage* liveFrame = nullptr;
};

// The renderers of the widget kinds. Each draws one node in its own coordinates, the box (0, 0,
// width, height) in page pixels; the caller places and scales it. No renderer reads the node's
// position, interactions, display state or children.
void paintTextWidget(QPainter& p, const model::WidgetNode& node, const WidgetPaintParams& params);
void paintButtonWidget(QPainter& p, const model::WidgetNode& node, const WidgetPaintParams& params);
void paintImageWidget(QPainter& p, const model::WidgetNode& node, const WidgetPaintParams& params);
void paintSliderWidget(QPainter& p, const model::WidgetNode& node, const WidgetPaintParams& params);
void paintVideoWidget(QPainter& p, const model::WidgetNode& node, const WidgetPaintParams& params);
// A container's own box (background colour and image); its children are drawn by their own
// renderers over it.
void paintContainerBox(QPainter& p, const model::WidgetNode& node, const WidgetPaintParams& params);
// A page's box: background colour when shown, background image stretched over it.
void paintPageBox(QPainter& p, const model::WidgetNode& page, const WidgetPaintParams& params);
// The renderer of the node's kind (a page or container: its box only).
void paintWidget(QPainter& p, const model::WidgetNode& node, const WidgetPaintParams& params);

// The stored text a node shows as its label (before translation): a button's pressed text in
// its pressed look, otherwise its text; empty for kinds without a label.
QString labelSource(const model::WidgetNode& node);

// Colours of the renderers.
inline constexpr QRgb kPlaceholderFill = 0x26343A40;
inline constexpr QRgb kSliderActive = 0xFF7460EE;
inline constexpr QRgb kSliderInactive = 0x26343A40;
inline constexpr double kPlaceholderIconUnits = 32;

// Where a slider's thumb centre lies along its track, 0 at the minimum end and 1 at the maximum
// end: the default value clamped into the range for drawing; 0 when the range is empty.
double sliderFraction(const model::WidgetNode& node);
// The thumb's centre in the node's box (a vertical slider has its minimum at the bottom).
QPointF sliderThumbCentre(const model::WidgetNode& node);

} // namespace ui::painter
