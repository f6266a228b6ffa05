// One drawing for both screens: every case drawn by the canvas's painter call and by the preview's
// renderer, which must agree with each other and with what the case expects.
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "ui/pages/edit_project/painter/image_cache.h"
#include "ui/pages/edit_project/painter/widget_painter.h"
#include "core/model/project.h"
#include "ui/pages/preview/preview_page.h"
#include "ui/pages/preview/preview_session.h"
#include "support/async_wait.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>

using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

// Both drawings start from this same canvas, so they can be compared pixel by pixel. The size is
// held at 1 or more because a QImage with a zero side is null and cannot be painted on.
QImage blankFor(const WidgetNode& n)
{
    QImage img(std::max(1, n.width), std::max(1, n.height), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and the ink helpers below count on untouched pixels
    // having alpha 0.
    img.fill(Qt::transparent);
    return img;
}

// The canvas: the painter on its own, the pressed look from buttonState.
QImage canvasImage(const WidgetNode& n, const QString& label, ui::painter::ImageCache& images)
{
    QImage img = blankFor(n);
    QPainter p(&img);
    ui::painter::WidgetPaintParams params;
    params.text = label;
    params.images = &images;
    ui::painter::paintWidget(p, n, params);
    // The painter has to let go of the image before its pixels are converted. Both drawings end in
    // ARGB32, so the later comparison sees one format.
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// The preview: its page view showing the node alone, on a page that draws nothing of its own,
// once its picture has come, the pressed look from a pointer held down on it. The session's text
// layouts serve every page made in it.
QImage previewImage(const WidgetNodePtr& n, const std::shared_ptr<ui::PreviewSession>& session, QWidget* host)
{
    // The page is made exactly as large as the node, so the view's picture has the same size as
    // the canvas image.
    auto project = std::make_shared<model::Project>(QStringLiteral("One"), std::max(1, n->width),
                                                    std::max(1, n->height), 0, QString(), QString());
    const auto page = project->widgetNodeList.front();
    // A page colour would fill the node's transparent pixels. The half-transparent red button, for
    // one, would then no longer match the canvas.
    page->isBackgroundColorShow = false;
    page->children = {n};
    ui::PreviewLayerSource source;
    // The source takes over the project here, while `page` keeps its own pointer to the node, so
    // its id can still be read on the next line.
    source.own = std::move(project);
    auto view = std::make_unique<ui::PreviewPage>(session, std::move(source), page->id, host);
    view->show();
    // A missing element or a picture that never comes gives a null image, which the caller's
    // assertion turns into a failure. The element is looked up first, so nothing is waited for in
    // vain.
    if (!view->element(n->id) || !qvtest::waitUntil([&] { return view->showsItsWidgets(); }))
        return {};
    // The canvas reads buttonState directly, but here the look has to come from a real press. No
    // release follows, so the view is rendered with the button still held.
    if (n->type == WidgetType::button && n->buttonState != 0) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), view->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(view.get(), &press);
    }
    QImage img = blankFor(*n);
    // DrawChildren alone leaves out DrawWindowBackground, which render() has on by default and
    // which would paint the widget's background under the transparent parts.
    view->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img.convertToFormat(QImage::Format_ARGB32);
}

// Compares channel by channel, alpha included, and the tolerance itself still passes: against
// alpha 0x80 (128), 124 is near and 123 is not. The slack takes up the rounding of premultiplied
// colours.
bool near(QRgb a, QRgb b, int tolerance = 4)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// The columns (or rows) that hold any ink.
std::pair<int, int> inkSpan(const QImage& img, bool horizontal)
{
    // Both stay -1 when nothing is drawn, which the hidden text case relies on.
    int first = -1, last = -1;
    const int n = horizontal ? img.width() : img.height();
    for (int i = 0; i < n; ++i) {
        // A column or row counts as soon as one pixel has an alpha above 40, so the faintest
        // antialiased fringe does not widen the span.
        bool ink = false;
        const int m = horizontal ? img.height() : img.width();
        for (int j = 0; j < m && !ink; ++j)
            ink = qAlpha(horizontal ? img.pixel(i, j) : img.pixel(j, i)) > 40;
        if (ink) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return {first, last};
}

// The tops of the ink bands (one per text line).
std::vector<int> lineTops(const QImage& img)
{
    std::vector<int> tops;
    bool inBand = false;
    for (int y = 0; y < img.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < img.width() && !ink; ++x)
            ink = qAlpha(img.pixel(x, y)) > 40;
        // Only the step from an empty row to an inked one is recorded: ink in rows 10 to 24 and 40
        // to 54 gives {10, 40}. A glyph with a gap across it, such as "i", would count as two
        // bands, so the line cases use "H".
        if (ink && !inBand)
            tops.push_back(y);
        inBand = ink;
    }
    return tops;
}

// The alignment checks depend on this 300 by 80 box, whose middle is at 150, 40, and the line
// distance checks on the font size of 20.
WidgetNodePtr text(const QString& label, int align = 0)
{
    auto n = WidgetNode::create(WidgetType::text, 300, 80);
    n->text = label;
    n->fontSize = 20;
    n->fontColor = 0xFF000000;
    n->isFontColorShow = true;
    n->align = align;
    return n;
}

WidgetNodePtr button(quint32 fill, quint32 pressFill, int state)
{
    auto n = WidgetNode::create(WidgetType::button, 120, 60);
    // With both labels empty, the pixel at the centre, 60, 30, shows the bare fill and no glyph.
    n->text = QString();
    n->pressText = QString();
    n->backgroundColor = fill;
    n->pressBackgroundColor = pressFill;
    n->isBackgroundColorShow = true;
    n->isImageBorderColorShow = false;
    n->buttonState = state;
    return n;
}

} // namespace

// Each row pairs a node with a check of its expected look. The loop at the end draws the node once
// with the painter and three times through the preview, runs the check on the first two images and
// demands that every preview equals the canvas exactly.
TEST(SharedPainters, CanvasAndPreviewDrawTheSame)
{
    QWidget host;
    host.resize(400, 200);
    // The page views are children of this widget, and a child only becomes visible once its parent
    // is shown.
    host.show();
    auto* window = new framework::WindowContext(0, {}, nullptr, &host);
    window->createRegistryObjects();
    i18n::ScopedLanguage scope(window->language());
    ui::painter::ImageCache images;

    struct Row {
        const char* name;
        WidgetNodePtr node;
        std::function<void(const QImage&)> check;
    };
    // The default font at 20 pixels, the size text() sets, gives the line height expected when
    // line space is 0.
    const QFontMetricsF metrics([] {
        QFont f;
        f.setPixelSize(20);
        return f;
    }());
    std::vector<Row> rows;
    rows.push_back({"a colour keeps its own alpha", button(0x80FF0000, 0xFF00FF00, 0), [](const QImage& img) {
                        EXPECT_TRUE(near(img.pixel(60, 30), 0x80FF0000)) << std::hex << img.pixel(60, 30);
                    }});
    rows.push_back({"the pressed face", button(0xFF0000FF, 0xFF00FF00, 1), [](const QImage& img) {
                        EXPECT_TRUE(near(img.pixel(60, 30), 0xFF00FF00)) << std::hex << img.pixel(60, 30);
                    }});
    rows.push_back({"the released face", button(0xFF0000FF, 0xFF00FF00, 0), [](const QImage& img) {
                        EXPECT_TRUE(near(img.pixel(60, 30), 0xFF0000FF)) << std::hex << img.pixel(60, 30);
                    }});
    {
        auto labelled = button(0xFF0000FF, 0xFF00FF00, 1);
        labelled->text = QStringLiteral("Off");
        labelled->pressText = WidgetNode::kDefaultTextKey; // a text key: shown translated
        labelled->fontSize = 16;
        labelled->fontColor = 0xFFFFFFFF;
        labelled->isFontColorShow = true;
        labelled->align = 1;
        rows.push_back({"a pressed button's label is its pressed text", labelled, [](const QImage& img) {
                            EXPECT_GE(inkSpan(img, true).first, 0);
                        }});
    }
    {
        auto hidden = text(QStringLiteral("Hidden"));
        hidden->isFontColorShow = false;
        hidden->isUnderline = true;
        rows.push_back({"a text whose colour is not shown draws nothing, underline neither", hidden,
                        [](const QImage& img) { EXPECT_EQ(inkSpan(img, true).first, -1); }});
    }
    // 7 stands for a value beyond 0, 1 and 2: it is expected to align right, just as 2 does.
    for (int align : {0, 1, 2, 7}) {
        rows.push_back({"alignment", text(QStringLiteral("III"), align), [align](const QImage& img) {
                            const auto [l, r] = inkSpan(img, true);
                            ASSERT_GE(l, 0);
                            const int mid = (l + r) / 2;
                            // In the 300 wide box, left-aligned ink ends before 100, centred ink
                            // has its middle within 6 of 150, and right-aligned ink starts after
                            // 200.
                            if (align == 0)
                                EXPECT_LT(r, 100) << align;
                            else if (align == 1)
                                EXPECT_NEAR(mid, 150, 6) << align;
                            else
                                EXPECT_GT(l, 200) << align;
                            const auto [t, b] = inkSpan(img, false);
                            EXPECT_NEAR((t + b) / 2.0, 40, 6); // centred vertically
                        }});
    }
    {
        auto spaced = text(QStringLiteral("H\nH"));
        spaced->height = 120;
        spaced->lineSpace = 5;
        rows.push_back({"line space 5: lines 1.5 times the font size apart", spaced, [](const QImage& img) {
                            const auto tops = lineTops(img);
                            ASSERT_EQ(tops.size(), 2u);
                            // Both lines hold the same letter, so the distance between their ink
                            // tops is the line distance: 1.5 times 20 is 30.
                            EXPECT_NEAR(tops[1] - tops[0], 30, 1);
                        }});
        auto own = text(QStringLiteral("H\nH"));
        own->height = 120;
        rows.push_back({"line space 0: the font's own", own, [&metrics](const QImage& img) {
                            const auto tops = lineTops(img);
                            ASSERT_EQ(tops.size(), 2u);
                            // The tops are whole pixels while the font's height may be a fraction,
                            // hence the wider tolerance.
                            EXPECT_NEAR(tops[1] - tops[0], metrics.height(), 1.5);
                        }});
    }
    {
        auto framed = WidgetNode::create(WidgetType::image, 100, 100);
        framed->imageBorderColor = 0xFFFFFFFF;
        framed->isImageBorderColorShow = true;
        framed->borderWidth = 2;
        framed->borderTop = framed->borderLeft = framed->borderRight = framed->borderBottom = true;
        // With a true radius of 40 the edge at y 20 would lie about 40 - sqrt(40² - 20²) = 5.4
        // pixels in, leaving column 0 empty. Capped at 15, the curve has ended by then and column
        // 0 is border.
        framed->borderRadiusTopLeft = 40;
        rows.push_back({"the border's corner radius is at most 15", framed, [](const QImage& img) {
                            // Straight from y 15 on: with a radius of 40 the edge would still curve away here.
                            EXPECT_TRUE(near(img.pixel(0, 20), 0xFFFFFFFF, 40)) << std::hex << img.pixel(0, 20);
                            // The placeholder's icon covers the middle, so the tolerance is wide
                            // here; the next case tells icon and fill apart with a tolerance of 2.
                            EXPECT_TRUE(near(img.pixel(50, 50), ui::painter::kPlaceholderFill, 8));
                        }});
    }
    {
        auto empty = WidgetNode::create(WidgetType::image, 100, 100);
        // Without a border, the pixel at 3, 3 shows the placeholder's fill.
        empty->isImageBorderColorShow = false;
        rows.push_back({"an image without a file: the placeholder", empty, [](const QImage& img) {
                            EXPECT_TRUE(near(img.pixel(3, 3), ui::painter::kPlaceholderFill, 8)) << std::hex
                                                                                                 << img.pixel(3, 3);
                            // The icon sits in the middle.
                            EXPECT_FALSE(near(img.pixel(50, 50), ui::painter::kPlaceholderFill, 2));
                        }});
    }

    // The layouts the pages of a preview share, kept from one page to the next.
    auto shared = std::make_shared<ui::PreviewSession>(window);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The canvas's label rule: the stored text of the look, translated.
        const QString label = i18n::LanguageText::translate(ui::painter::labelSource(*row.node));
        const QImage canvas = canvasImage(*row.node, label, images);
        // A session of its own for each row means that no layout from an earlier row can help or
        // spoil this picture.
        const QImage preview = previewImage(row.node, std::make_shared<ui::PreviewSession>(window), &host);
        ASSERT_FALSE(preview.isNull());
        // The checks catch a mistake that both drawings share, which the comparison below would
        // let through; the comparison catches differences the checks do not look at.
        row.check(canvas);
        row.check(preview);
        EXPECT_EQ(canvas, preview);
        // This session already holds what earlier rows laid out, so a layout wrongly reused for
        // another node would show up as a difference.
        EXPECT_EQ(canvas, previewImage(row.node, shared, &host));
        EXPECT_EQ(canvas, previewImage(row.node, shared, &host)); // laid out before
    }
    // Shows that layouts really were kept; with an empty store, the two shared comparisons above
    // would pass without testing any reuse.
    EXPECT_GT(shared->textLayouts().size(), 0);
}
