// The element painters alone, offscreen: the slider's thumb, placeholders for missing files,
// texts and radii, and the image cache's budget.
#include "core/model/widget_node.h"
#include "core/storage/storage_path.h"
#include "ui/pages/edit_project/painter/image_cache.h"
#include "ui/pages/edit_project/painter/widget_painter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using model::WidgetNode;
using model::WidgetType;
using ui::painter::WidgetPaintParams;

namespace {

// An image the size of the node with the renderer's drawing on transparent.
QImage render(const WidgetNode& n, ui::painter::ImageCache* images = nullptr, const QString& text = {})
{
    // Both sides are raised to at least 1, because a QImage with a zero side is null and a painter
    // cannot begin on it.
    QImage img(std::max(1, n.width), std::max(1, n.height), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    WidgetPaintParams params;
    params.images = images;
    params.text = text;
    ui::painter::paintWidget(p, n, params);
    // The painter lets go of the image before it is handed out.
    p.end();
    return img;
}

// Each channel may be off by the tolerance itself, alpha included: at 3, a red of 252 matches 255
// and 251 does not.
bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// The conversion undoes premultiplied alpha, so a half-transparent red reads as full red with a
// lower alpha and compares with plain ARGB constants.
QRgb pixel(const QImage& img, int x, int y)
{
    return img.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

} // namespace

TEST(Renderers, SliderThumbStandsAtItsValueAndAnEmptyRangeAtTheMinimumEnd)
{
    auto s = WidgetNode::create(WidgetType::slider, 220, 30);
    s->sliderMinValue = 0;
    s->sliderMaxValue = 100;
    s->sliderDefaultValue = 30;
    EXPECT_DOUBLE_EQ(ui::painter::sliderFraction(*s), 0.3);
    // The fraction runs over 200 of the 220 units, 10 being kept free at each end: 10 + 0.3 * 200
    // = 70.
    const QPointF thumb = ui::painter::sliderThumbCentre(*s);
    EXPECT_NEAR(thumb.x(), 10 + 0.3 * 200, 0.01); // along the track between the thumb's radii
    QImage img = render(*s);
    // With the thumb reaching from 60 to 80, x = 40 lies on the filled part of the track and x =
    // 150 on the rest; y = 15 is the middle of the height.
    EXPECT_TRUE(near(pixel(img, 40, 15), ui::painter::kSliderActive, 8)) << std::hex << pixel(img, 40, 15);
    EXPECT_TRUE(near(pixel(img, 150, 15), ui::painter::kSliderInactive, 8)) << std::hex << pixel(img, 150, 15);
    // x = 78 is 8 from the centre, still inside the thumb's radius of 10.
    EXPECT_GE(qRed(pixel(img, int(thumb.x()) + 8, 15)), 250); // the white of the thumb

    // Values outside the range are held to its ends, so 500 gives 1 and -5 gives 0. Where the
    // maximum is not above the minimum the fraction is 0: 50..50 would divide by zero, and 100..10
    // with 40 would otherwise come out at about 0.67.
    struct Case {
        int min, max, value;
        double fraction;
    } cases[] = {{0, 100, 500, 1.0}, {0, 100, -5, 0.0}, {50, 50, 50, 0.0}, {0, 0, 0, 0.0}, {100, 10, 40, 0.0}};
    for (const auto& c : cases) {
        s->sliderMinValue = c.min;
        s->sliderMaxValue = c.max;
        s->sliderDefaultValue = c.value;
        EXPECT_DOUBLE_EQ(ui::painter::sliderFraction(*s), c.fraction) << c.min << ".." << c.max << " " << c.value;
        render(*s); // draws without trouble
    }
    // Vertical: the minimum at the bottom.
    auto v = WidgetNode::create(WidgetType::slider, 30, 220);
    v->sliderDirection = 1;
    v->sliderMaxValue = 100;
    v->sliderDefaultValue = 0;
    // y grows downwards, so the minimum lies at 220 - 10 = 210 and the maximum at 10.
    EXPECT_NEAR(ui::painter::sliderThumbCentre(*v).y(), 210, 0.01);
    v->sliderDefaultValue = 100;
    EXPECT_NEAR(ui::painter::sliderThumbCentre(*v).y(), 10, 0.01);
}

TEST(Renderers, PlaceholdersMissingFilesTextsAndRadii)
{
    QTemporaryDir dir;
    ui::painter::ImageCache cache;
    auto image = WidgetNode::create(WidgetType::image, 100, 100);
    image->isImageBorderColorShow = false;
    // This picture, drawn with no path set, is the reference for the two failing files below. They
    // are compared with it pixel for pixel, so the placeholder may not vary with the path or the
    // kind of failure.
    QImage empty = render(*image, &cache);
    EXPECT_TRUE(near(pixel(empty, 3, 3), ui::painter::kPlaceholderFill, 8)) << std::hex << pixel(empty, 3, 3);
    image->imagePath = storage::StoragePath::fromFileSystem(dir.filePath(QStringLiteral("missing.png")));
    EXPECT_EQ(render(*image, &cache), empty); // a missing file draws the placeholder
    QFile broken(dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an image");
    // Closing writes the buffered bytes out before the cache reads the file.
    broken.close();
    image->imagePath = storage::StoragePath::fromFileSystem(broken.fileName());
    EXPECT_EQ(render(*image, &cache), empty); // so does one that cannot be decoded

    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("red.png"))));
    image->imagePath = storage::StoragePath::fromFileSystem(dir.filePath(QStringLiteral("red.png")));
    // Pixel 50,50 lies outside a 40 by 40 picture drawn unscaled from the corner, so red there
    // needs the stretching.
    EXPECT_TRUE(near(pixel(render(*image, &cache), 50, 50), 0xFFFF0000)); // stretched over the box
    // The count is compared with itself before and after a second drawing, so it does not matter
    // how the failed files above were counted.
    const int decodes = cache.decodes();
    render(*image, &cache);
    EXPECT_EQ(cache.decodes(), decodes); // decoded once

    auto video = WidgetNode::create(WidgetType::video, 200, 100);
    EXPECT_TRUE(near(pixel(render(*video, &cache), 3, 3), ui::painter::kPlaceholderFill, 8));

    auto text = WidgetNode::create(WidgetType::text, 80, 20);
    text->fontColor = 0xFF000000;
    QImage drawn = render(*text, nullptr, QStringLiteral("WWWW"));
    text->fontSize = 0;
    QImage none = render(*text, nullptr, QStringLiteral("WWWW"));
    // Size and format are taken from the rendered picture, since images of different sizes compare
    // as unequal whatever they show.
    QImage blank(none.size(), none.format());
    blank.fill(Qt::transparent);
    // Without this check, a painter that draws no text at all would pass the two blank
    // comparisons.
    EXPECT_NE(drawn, blank);
    EXPECT_EQ(none, blank); // a font size of 0 draws no text
    text->fontSize = -3;
    EXPECT_EQ(render(*text, nullptr, QStringLiteral("WWWW")), blank);

    // Radii beyond half the shorter side are clamped for the clip: a round button, not nothing.
    auto button = WidgetNode::create(WidgetType::button, 40, 20);
    button->isImageBorderColorShow = false;
    button->backgroundColor = 0xFF00FF00;
    // Half the shorter side is 10, so 500 has to come down to 10. The centre is then filled, while
    // pixel 0,0, about 13 from the corner circle's centre at 10,10, stays transparent.
    button->borderRadiusTopLeft = button->borderRadiusTopRight = 500;
    button->borderRadiusBottomLeft = button->borderRadiusBottomRight = 500;
    QImage round = render(*button);
    EXPECT_TRUE(near(pixel(round, 20, 10), 0xFF00FF00));
    EXPECT_EQ(qAlpha(pixel(round, 0, 0)), 0);
}

TEST(Renderers, TheImageCacheStaysWithinItsBudget)
{
    QTemporaryDir dir;
    // Room for three pictures of 200 by 200 at 4 bytes a pixel, 480000 bytes; all ten would take
    // 1600000, so earlier ones have to go.
    ui::painter::ImageCache cache(3 * 200 * 200 * 4, 2048);
    for (int i = 0; i < 10; ++i) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(QColor(i * 20, 0, 0));
        const QString path = dir.filePath(QStringLiteral("%1.png").arg(i));
        ASSERT_TRUE(img.save(path));
        // Each path is new, so each call has to decode, and it must return a picture even when
        // others make way for it. The budget is checked after every call, which also catches a
        // passing excess.
        EXPECT_FALSE(cache.image(storage::StoragePath::fromFileSystem(path)).isNull());
        EXPECT_LE(cache.bytes(), cache.budget());
    }
    // A huge file is decoded at a bounded size.
    ui::painter::ImageCache small(64ll * 1024 * 1024, 256);
    // Whole, this picture takes 3000 * 1000 * 4 = 12000000 bytes, well within the 64 MiB budget,
    // so the limit of 256 is what makes it smaller.
    QImage big(3000, 1000, QImage::Format_RGB32);
    big.fill(Qt::blue);
    ASSERT_TRUE(big.save(dir.filePath(QStringLiteral("big.png"))));
    QSize original;
    // The file's own size comes back through the second argument, although the returned picture is
    // smaller.
    const QImage decoded = small.image(storage::StoragePath::fromFileSystem(dir.filePath(QStringLiteral("big.png"))), &original);
    EXPECT_EQ(original, QSize(3000, 1000));
    EXPECT_LE(std::max(decoded.width(), decoded.height()), 256);
}
