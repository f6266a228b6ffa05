// Interim drawing until the shared painters are in; replaced by calls into them.
#include "ui/pages/preview/preview_paint.h"
#include "core/storage/storage_path.h"
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace ui::preview_paint {

namespace {
// A hidden colour becomes fully transparent, so painting with it leaves the pixels as they were
// and callers need no branch of their own. fromRgba keeps the alpha byte, which QColor's plain
// QRgb constructor would drop.
QColor argb(quint32 c, bool shown = true) { return shown ? QColor::fromRgba(c) : QColor(Qt::transparent); }
// Reads and decodes the file again on each call. An empty path and an unreadable file both give a
// null image, which the callers test for.
QImage load(const QString& stored)
{
    return stored.isEmpty() ? QImage() : QImage(storage::StoragePath::toFileSystem(stored));
}
void label(QPainter& p, const model::WidgetNode& n, const QString& t)
{
    // QFont takes only pixel sizes above 0, so such a node gets no text at all.
    if (n.fontSize <= 0)
        return;
    QFont f = p.font();
    if (!n.fontFamily.isEmpty())
        f.setFamily(n.fontFamily);
    f.setPixelSize(n.fontSize);
    f.setBold(n.isBold);
    f.setItalic(n.isItalic);
    f.setUnderline(n.isUnderline);
    p.setFont(f);
    p.setPen(argb(n.fontColor, n.isFontColorShow));
    // 0 is left, 1 is centre, and every other value falls to the right.
    const int h = n.align == 0 ? Qt::AlignLeft : n.align == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    p.drawText(QRectF(0, 0, n.width, n.height), h | Qt::AlignVCenter | Qt::TextWordWrap, t);
}
} // namespace

void text(QPainter& p, const model::WidgetNode& node, const QString& t) { label(p, node, t); }

void image(QPainter& p, const model::WidgetNode& node)
{
    const QRectF box(0, 0, node.width, node.height);
    QImage img = load(node.imagePath);
    // Without a picture a translucent placeholder marks the box; a loaded one is stretched to fill
    // it, proportions not kept.
    if (img.isNull())
        p.fillRect(box, QColor::fromRgba(0x26343A40));
    else
        p.drawImage(box, img);
}

void button(QPainter& p, const model::WidgetNode& node, const QString& t, bool pressed, const QImage& pressImage)
{
    const QRectF box(0, 0, node.width, node.height);
    p.fillRect(box, argb(pressed ? node.pressBackgroundColor : node.backgroundColor, node.isBackgroundColorShow));
    // While pressed, the image handed in wins over the node's own press image. With neither, only
    // the pressed colour shows: the normal background image is no fallback.
    QImage img = pressed ? (pressImage.isNull() ? load(node.pressBackgroundImagePath) : pressImage)
                         : load(node.backgroundImagePath);
    if (!img.isNull())
        p.drawImage(box, img);
    label(p, node, t);
}

void slider(QPainter& p, const model::WidgetNode& node)
{
    const double range = node.sliderMaxValue - node.sliderMinValue;
    // With a range of 20 to 120 and a value of 45, f is 0.25, so on a 200 wide box the thumb sits
    // at x = 50. An empty range gives 0 instead of a division by zero.
    const double f = range > 0 ? std::clamp((node.sliderDefaultValue - node.sliderMinValue) / range, 0.0, 1.0) : 0.0;
    p.fillRect(QRectF(0, node.height / 2.0 - 2, node.width, 4), QColor::fromRgba(0x26343A40));
    p.fillRect(QRectF(0, node.height / 2.0 - 2, node.width * f, 4), QColor::fromRgba(0xFF7460EE));
    p.setBrush(QColor::fromRgba(0xFF7460EE));
    p.drawEllipse(QPointF(node.width * f, node.height / 2.0), 8, 8);
}

void containerBox(QPainter& p, const model::WidgetNode& node)
{
    p.fillRect(QRectF(0, 0, node.width, node.height), argb(node.backgroundColor, node.isBackgroundColorShow));
}

void pageBox(QPainter& p, const model::WidgetNode& page)
{
    p.fillRect(QRectF(0, 0, page.width, page.height), argb(page.backgroundColor, page.isBackgroundColorShow));
    QImage img = load(page.backgroundImagePath);
    if (!img.isNull())
        p.drawImage(QRectF(0, 0, page.width, page.height), img);
}

void video(QPainter& p, const model::WidgetNode& node, const QImage& frame, bool hasOutput)
{
    if (!hasOutput)
        return;
    const QRectF box(0, 0, node.width, node.height);
    p.fillRect(box, Qt::black);
    if (frame.isNull())
        return;
    // A 1920x1080 frame in a 400x400 box becomes 400x225, with 87.5 of black above and below.
    QSizeF s = QSizeF(frame.size()).scaled(box.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF((box.width() - s.width()) / 2, (box.height() - s.height()) / 2), s), frame);
}

std::optional<int> sliderValueAt(const model::WidgetNode& node, QPointF pos)
{
    const double range = node.sliderMaxValue - node.sliderMinValue;
    if (range <= 0)
        return std::nullopt;
    const bool vertical = node.sliderDirection == 1;
    const double length = vertical ? node.height : node.width;
    if (length <= 0)
        return std::nullopt;
    // y grows downwards, so the vertical share is turned round: y = 50 on a height of 200 gives
    // 0.75, which is 75 in a range of 0 to 100.
    double f = vertical ? 1.0 - pos.y() / length : pos.x() / length;
    f = std::clamp(f, 0.0, 1.0);
    return int(std::trunc(node.sliderMinValue + f * range));
}

} // namespace ui::preview_paint
