/*
 * Checks numbers and colours behind painted widgets without comparing pixels: border geometry is
 * read from painter paths, colour conversion and theme sizes from returned values, and button
 * states from the current colour after synthetic mouse events. The border, colour and theme tests
 * need no visible window, while the button test shows one because it depends on event delivery.
 * Several tests change one spec, scale factor or button step by step, so their later expectations
 * rest on the earlier steps.
 */
#include "ui/shared/style/color_utils_mixin.h"
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/custom_button.h"
#include "ui/shared/widgets/rounded_dotted_border.h"
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "qstring_printer.h"

using namespace ui;

namespace {
// The current position is the end of the last element, whether that is a line or an arc, so one
// helper serves square and rounded corners.
QPointF endOf(const QPainterPath& p) { return p.currentPosition(); }
} // namespace

// The limit applies to each corner by itself: 40 and 15.5 both become 15, while 15 and 0 stay. The
// widget applies it too, since it is given the raw spec and reports 15.
TEST(RoundedDottedBorder, RadiiAboveFifteenAreDrawnAsFifteen)
{
    DottedBorderSpec s;
    s.radii = {40, 15, 0, 15.5};
    const CornerRadii r = s.clamped().radii;
    EXPECT_EQ(r.topLeft, 15);
    EXPECT_EQ(r.topRight, 15);
    EXPECT_EQ(r.bottomRight, 0);
    EXPECT_EQ(r.bottomLeft, 15);
    RoundedDottedBorder widget(nullptr, s);
    EXPECT_EQ(widget.spec().radii.topLeft, 15);
}

// Half of width 4 is 2, so the top side of a 100 wide box ends at x = 102 and the left side,
// running upwards, at y = -2.
TEST(RoundedDottedBorder, SquareCornersAreClosedByHalfALineWidth)
{
    DottedBorderSpec s;
    s.width = 4;
    const QRectF box(0, 0, 100, 50);
    const QList<QPainterPath> paths = DottedBorderPainter::sidePaths(box, s);
    ASSERT_EQ(paths.size(), 4);
    // Top, right, bottom, left, each running clockwise past its end corner.
    EXPECT_EQ(endOf(paths[0]), QPointF(102, 0));
    EXPECT_EQ(endOf(paths[1]), QPointF(100, 52));
    EXPECT_EQ(endOf(paths[2]), QPointF(-2, 50));
    EXPECT_EQ(endOf(paths[3]), QPointF(0, -2));
}

TEST(RoundedDottedBorder, CornerIsRoundedOnlyWhenBothItsSidesAreDrawn)
{
    DottedBorderSpec s;
    s.width = 2;
    s.radii = {0, 10, 0, 0};
    const QRectF box(0, 0, 100, 50);

    s.sides = {true, false, false, false}; // top only
    QList<QPainterPath> paths = DottedBorderPainter::sidePaths(box, s);
    ASSERT_EQ(paths.size(), 1);
    EXPECT_EQ(endOf(paths[0]), QPointF(100 - 10 + 1, 0));
    EXPECT_EQ(paths[0].elementCount(), 3); // start, line, extension: no arc

    // The flags are not in path order: the third one is the right side. Sides that are off get no
    // path, so the right side is now paths[1].
    s.sides = {true, false, true, false}; // top and right
    paths = DottedBorderPainter::sidePaths(box, s);
    ASSERT_EQ(paths.size(), 2);
    EXPECT_GT(paths[0].elementCount(), 3);
    // The end of an arc is computed in floating point, hence the tolerance.
    EXPECT_NEAR(endOf(paths[0]).x(), 100, 1e-9);
    EXPECT_NEAR(endOf(paths[0]).y(), 10, 1e-9);
    EXPECT_EQ(paths[1].elementAt(0), QPointF(100, 10)); // the right side starts below the arc

    // Two sides are still switched on here, so the empty list comes from the zero width alone.
    s.width = 0;
    EXPECT_TRUE(DottedBorderPainter::sidePaths(box, s).isEmpty());
}

TEST(ColorUtilsMixin, HexTextAndBack)
{
    EXPECT_EQ(ColorUtilsMixin::toHex(0xFF1E88E5), QStringLiteral("#1e88e5"));
    EXPECT_EQ(ColorUtilsMixin::toHex(0x00FF0000), QStringLiteral("#ff0000"));
    EXPECT_EQ(ColorUtilsMixin::toHex(0x80000000), QStringLiteral("#000000"));

    struct Case {
        const char* text;
        double opacity;
        std::optional<quint32> colour;
    };
    // The opacity becomes the alpha only for six digits: 0.5 * 255 = 127.5 gives 0x80. With three
    // digits it is not applied, so "#fff" has alpha 0 even at opacity 1.0.
    const Case cases[] = {
        {"#1E88E5", 1.0, 0xFF1E88E5u},
        {"1e88e5", 0.5, 0x801E88E5u}, // 127.5 rounds away from zero
        {"ff0000", 0.0, 0x00FF0000u},
        {"80FF0000", 0.3, 0x80FF0000u}, // eight digits keep their own alpha
        {"#fff", 1.0, 0x00000FFFu},     // a shorter text reads with leading zeros
        {"#zz0000", 1.0, std::nullopt},
        {" 1e88e5", 1.0, std::nullopt},
        {"", 1.0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorUtilsMixin::toColor(QString::fromUtf8(c.text), c.opacity), c.colour) << c.text;
}

TEST(GlobalThemeMixin, FontSizesKeepTheScaleOfConstructionDecorationsOfFirstUse)
{
    double factor = 2.0;
    // The lambda captures factor by reference, so later assignments show when the theme asks for
    // its scale: 14 * 2 is fixed here, but the radius is 2 * 3.
    const GlobalThemeMixin theme([&] { return ThemeScale{factor, factor}; });
    factor = 3.0;
    EXPECT_DOUBLE_EQ(theme.fontSize14, 28.0);
    EXPECT_DOUBLE_EQ(theme.ts14NWhite().fontSize, 28.0);
    EXPECT_EQ(theme.ts14NWhite().color, QColor(Qt::white));
    EXPECT_EQ(theme.ts14NWhite().weight, 400);
    EXPECT_DOUBLE_EQ(theme.kvd2Border5B5F69().radius, 6.0); // scaled at its first use
    factor = 5.0;
    EXPECT_DOUBLE_EQ(theme.kvd2Border5B5F69().radius, 6.0); // and kept
    EXPECT_EQ(theme.kvd2Border5B5F69().fill, QColor::fromRgba(0xFF272B34));
    EXPECT_FALSE(theme.kvd2BorderWhite().fill.has_value());

    const GlobalThemeMixin later([&] { return ThemeScale{factor, factor}; });
    EXPECT_DOUBLE_EQ(later.fontSize14, 70.0);
}

TEST(CustomButton, PressWinsOverHoverAndDraggingOffCancels)
{
    QWidget window;
    int taps = 0;
    auto* button = new CustomButton(new QLabel(QStringLiteral("x")), [&] { ++taps; }, &window);
    button->setHovered(QColor::fromRgba(0xFFC42B1C));
    button->resize(46, 32);
    window.show();
    EXPECT_GE(button->sizeHint().width(), 46);
    EXPECT_GE(button->sizeHint().height(), 32);
    EXPECT_EQ(button->currentColor(), QColor(Qt::transparent));

    QTest::mouseMove(button, QPoint(10, 10));
    // The enter event is sent directly, so the hover state does not depend on the platform
    // producing one for the simulated move.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)));
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(button->currentColor(), QColor::fromRgba(0xFFC42B1C));

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    // The expected colour comes from the default colour, not the hover colour, although the
    // pointer is still inside.
    QColor pressed = QColor::fromRgba(CustomButton::kDefaultColor);
    pressed.setAlphaF(CustomButton::kPressedOpacity);
    EXPECT_EQ(button->currentColor(), pressed);
    QTest::mouseMove(button, QPoint(200, 10)); // off the box while held
    // The press already ends on the move, before the release.
    EXPECT_FALSE(button->isPressed());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(taps, 0);

    // A cancelled press leaves nothing behind that blocks the next full click.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
}
