// The property column's rules without a window: panel choice, parsing, refill texts, the group,
// gap and slider rules, the fast fill's writes and the media rules.
#include "core/edit/property_rules.h"
#include "core/i18n/language_state.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace edit::rules;
using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

// The arguments run position first, size second, while WidgetNode::create takes the size before
// the position, so the order is swapped here. A size left at 0 does not stay 0 for a slider: the
// direction test below finds 220 x 30 on one made this way.
WidgetNodePtr node(WidgetType kind, double x = 0, double y = 0, int w = 0, int h = 0)
{
    return WidgetNode::create(kind, w, h, x, y);
}

// chooseColumn looks at the size of the group before the node. Two or more members give the group
// panel; with one member the node's type and its state decide.
TEST(PropertyRules, TheColumnPicksThePanelAndHeaderOfTheSelection)
{
    Project p(QStringLiteral("P"), 100, 100, 0, QString(), QString());
    // An empty title stands for a column with tabs. A row with a title key expects no tabs, so the
    // two are checked from one value.
    struct Case {
        WidgetType kind;
        int state;
        PanelKind panel;
        QString title;
    };
    // State 1 brings the interaction panel for text and video, but page and container keep their
    // own panel at state 1, because they have a fixed title and no tabs.
    const Case cases[] = {
        {WidgetType::page, 1, PanelKind::page, QStringLiteral("edit_project_page_property")},
        {WidgetType::container, 1, PanelKind::container, QStringLiteral("edit_project_container_property")},
        {WidgetType::text, 0, PanelKind::text, {}},
        {WidgetType::text, 1, PanelKind::interaction, {}},
        {WidgetType::button, 0, PanelKind::button, {}},
        {WidgetType::image, 0, PanelKind::image, {}},
        {WidgetType::slider, 0, PanelKind::slider, {}},
        {WidgetType::video, 1, PanelKind::interaction, {}},
    };
    for (const auto& c : cases) {
        auto n = node(c.kind);
        n->state = c.state;
        // The group is replaced in each round, so a node from the row before cannot count as a
        // second member and turn the choice into the group panel.
        p.widgetGroup = {n};
        const ColumnChoice choice = chooseColumn(p, n.get());
        EXPECT_EQ(choice.panel, c.panel) << int(c.kind);
        EXPECT_EQ(choice.titleKey, c.title) << int(c.kind);
        EXPECT_EQ(choice.tabs, c.title.isEmpty()) << int(c.kind);
    }
    // Two selected elements: the group panel, whatever is selected.
    p.widgetGroup = {node(WidgetType::text), node(WidgetType::button)};
    // The node handed over is a text element, which would get the text panel by itself. The group
    // of two has to win over it.
    const auto group = chooseColumn(p, p.widgetGroup.front().get());
    EXPECT_EQ(group.panel, PanelKind::group);
    EXPECT_EQ(group.titleKey, QStringLiteral("edit_project_page_property_multiple"));
    EXPECT_FALSE(group.tabs);
    p.widgetGroup.clear();
    EXPECT_EQ(chooseColumn(p, nullptr).panel, PanelKind::none);
}

// parseInteger answers with a kind and a value. Empty text is settled by the EmptyRule of the
// field; other text is either a whole number in the int range or refused, whatever the rule.
TEST(PropertyRules, IntegersAreReadAs64BitsAndRefusedOutsideTheInt32Range)
{
    using K = ParsedInt::Kind;
    struct Case {
        QString text;
        EmptyRule empty;
        K kind;
        int value;
    };
    // The limits are tested on both sides: 2147483647 and -2147483648 are taken, one step further
    // is refused. 4294967296 is 2 to the power 32, which would become 0 if it were cut to 32 bits,
    // so it shows that the range is checked before the value is narrowed.
    const Case cases[] = {
        {QString(), EmptyRule::zero, K::value, 0},
        {QString(), EmptyRule::skip, K::skip, 0},
        {QString(), EmptyRule::absent, K::absent, 0},
        {QString(), EmptyRule::refill, K::refused, 0},
        {QStringLiteral("12"), EmptyRule::zero, K::value, 12},
        {QStringLiteral("007"), EmptyRule::zero, K::value, 7},
        {QStringLiteral("-4"), EmptyRule::skip, K::value, -4},
        {QStringLiteral("-"), EmptyRule::skip, K::refused, 0},
        {QStringLiteral("--4"), EmptyRule::skip, K::refused, 0},
        {QStringLiteral("+4"), EmptyRule::skip, K::refused, 0},
        {QStringLiteral("4-"), EmptyRule::skip, K::refused, 0},
        {QStringLiteral("1.5"), EmptyRule::skip, K::refused, 0},
        {QStringLiteral(" 1"), EmptyRule::skip, K::refused, 0},
        {QStringLiteral("abc"), EmptyRule::skip, K::refused, 0},
        {QStringLiteral("2147483647"), EmptyRule::zero, K::value, std::numeric_limits<int>::max()},
        {QStringLiteral("2147483648"), EmptyRule::zero, K::refused, 0},
        {QStringLiteral("-2147483648"), EmptyRule::zero, K::value, std::numeric_limits<int>::min()},
        {QStringLiteral("-2147483649"), EmptyRule::zero, K::refused, 0},
        // More digits than 64 bits hold: refused, never wrapped.
        {QStringLiteral("99999999999999999999"), EmptyRule::zero, K::refused, 0},
        {QStringLiteral("4294967296"), EmptyRule::zero, K::refused, 0},
    };
    for (const auto& c : cases) {
        const ParsedInt r = parseInteger(c.text, c.empty);
        EXPECT_EQ(r.kind, c.kind) << c.text.toStdString();
        // The value counts only when the parse succeeded. The 0 in the refused, skip and absent
        // rows is filler and is not compared.
        if (r.ok()) {
            EXPECT_EQ(r.value, c.value) << c.text.toStdString();
        }
    }
}

// Both halves must parse, or there is no pair at all. One bad or empty half therefore cannot move
// an element along the other axis alone.
TEST(PropertyRules, APositionIsAPairOfDecimalsOrNothing)
{
    EXPECT_EQ(parseDecimalPair(QStringLiteral("13"), QStringLiteral("-4")), std::make_pair(13.0, -4.0));
    EXPECT_EQ(parseDecimalPair(QStringLiteral("12.5"), QStringLiteral("0")), std::make_pair(12.5, 0.0));
    EXPECT_FALSE(parseDecimalPair(QString(), QStringLiteral("3")));
    EXPECT_FALSE(parseDecimalPair(QStringLiteral("3"), QString()));
    EXPECT_FALSE(parseDecimalPair(QStringLiteral("x"), QStringLiteral("3")));
    // 1e300 is a valid finite double and "nan" is a text that Qt's number conversion accepts, so a
    // successful conversion alone is not enough for a position.
    EXPECT_FALSE(parseDecimalPair(QStringLiteral("1e300"), QStringLiteral("3")));
    EXPECT_FALSE(parseDecimalPair(QStringLiteral("nan"), QStringLiteral("3")));
}

TEST(PropertyRules, RefillTexts)
{
    struct Case {
        double v;
        QString text;
    };
    // Halves round away from zero: 12.5 shows 13 and -3.5 shows -4, where adding 0.5 and rounding
    // down would give -3. A value just under a whole number, such as 99.49, still shows 99.
    for (const Case& c : {Case{12.5, "13"}, Case{-3.5, "-4"}, Case{-3.4, "-3"}, Case{0.0, "0"}, Case{99.49, "99"}})
        EXPECT_EQ(positionText(c.v), c.text) << c.v;

    auto b = node(WidgetType::button);
    b->borderRadiusTopLeft = 4;
    b->borderRadiusTopRight = 10;
    b->borderRadiusBottomLeft = 0;
    b->borderRadiusBottomRight = 2;
    // With corners of 4, 10, 0 and 2 the common radius field shows the largest, not the first and
    // not an average.
    EXPECT_EQ(allCornersRadius(*b), 10);

    EXPECT_EQ(fontFamilyLabel(QStringLiteral("Song")), QStringLiteral("宋体"));
    // A family that is not in the font list has an empty label; the raw name is not shown in its
    // place.
    EXPECT_EQ(fontFamilyLabel(QStringLiteral("NoSuchFont")), QString());

    // ScopedLanguage puts a language in force for its block. Each check has its own block, so the
    // English scope has ended before the Chinese one begins.
    i18n::LanguageState english, chinese;
    english.setLocaleCode(QStringLiteral("en_US"));
    chinese.setLocaleCode(QStringLiteral("zh_CN"));
    // One node gives both texts below, which shows that the default text is translated when it is
    // read and not when the node is made.
    auto t = node(WidgetType::text);
    {
        i18n::ScopedLanguage scope(&english);
        EXPECT_EQ(contentText(*t), QStringLiteral("Double-Tap to Edit Text"));
    }
    {
        i18n::ScopedLanguage scope(&chinese);
        EXPECT_EQ(contentText(*t), QStringLiteral("双击编辑文本"));
    }
    b->text = QStringLiteral("Off");
    b->pressText = QStringLiteral("On");
    EXPECT_EQ(contentText(*b), QStringLiteral("Off"));
    // The state chooses which of the two texts is read. The texts themselves stay as they were set
    // above.
    b->buttonState = 1;
    EXPECT_EQ(contentText(*b), QStringLiteral("On"));
}

// shownMediaPath picks one path by type: an image its own picture, a video its first frame instead
// of the clip, a button the picture of its present state, a page its background.
TEST(PropertyRules, ThePickerTileShowsTheImageOfTheNodeAndState)
{
    auto img = node(WidgetType::image);
    img->imagePath = QStringLiteral("i");
    // The image gets a background path as well, so that reading the wrong field would show up as
    // "bg".
    img->backgroundImagePath = QStringLiteral("bg");
    auto vid = node(WidgetType::video);
    vid->videoPath = QStringLiteral("v");
    vid->videoFirstImagePath = QStringLiteral("first");
    auto btn = node(WidgetType::button);
    btn->backgroundImagePath = QStringLiteral("released");
    btn->pressBackgroundImagePath = QStringLiteral("pressed");
    auto page = node(WidgetType::page);
    page->backgroundImagePath = QStringLiteral("page");
    EXPECT_EQ(shownMediaPath(*img), QStringLiteral("i"));
    EXPECT_EQ(shownMediaPath(*vid), QStringLiteral("first"));
    EXPECT_EQ(shownMediaPath(*btn), QStringLiteral("released"));
    btn->buttonState = 1;
    EXPECT_EQ(shownMediaPath(*btn), QStringLiteral("pressed"));
    EXPECT_EQ(shownMediaPath(*page), QStringLiteral("page"));
}

TEST(PropertyRules, GroupCommonValues)
{
    // The x values 10, 10.4 and 9.6 all show as 10, so the group has a common x although the
    // numbers differ: the comparison is made on rounded values. The y values 5, 5 and 7 have
    // nothing in common and give an empty text.
    Group g{node(WidgetType::text, 10, 5, 80, 20), node(WidgetType::text, 10.4, 5, 80, 30),
            node(WidgetType::text, 9.6, 7, 80, 20)};
    EXPECT_EQ(groupX(g), QStringLiteral("10"));
    EXPECT_EQ(groupY(g), QString());
    EXPECT_EQ(groupWidth(g), QStringLiteral("80"));
    EXPECT_EQ(groupHeight(g), QString());
    // One member at 11 is enough to empty the common x.
    g[2]->x = 11;
    EXPECT_EQ(groupX(g), QString());
}

// A gap is the next position minus the end of the member before it. The text shows that gap only
// where the axis is enabled; a disabled axis shows 0 even if there is space between the members.
TEST(PropertyRules, GapsAndTheirEnableRules)
{
    struct Box {
        double x, y;
        int w, h;
    };
    struct Case {
        const char* what;
        std::vector<Box> boxes;
        bool hEnabled, vEnabled;
        QString hText, vText;
    };
    // Two boxes at x 0 and 60, each 40 wide, have a gap of 60 - 40 = 20. Three need equal gaps: 60
    // - 50 and 120 - 110 are both 10, but 125 - 110 is 15 and disables the axis. An overlap gives
    // a negative gap, 45 - 50 = -5.
    const std::vector<Case> cases = {
        {"two side by side", {{0, 0, 40, 40}, {60, 0, 40, 40}}, true, false, "20", "0"},
        {"two stacked", {{0, 0, 40, 40}, {0, 50, 40, 40}}, false, true, "0", "10"},
        {"upper one left of the lower one", {{0, 0, 40, 10}, {60, 10, 40, 30}}, true, false, "20", "0"},
        {"lower one left of the upper one", {{0, 10, 40, 30}, {60, 0, 40, 10}}, false, true, "0", "0"},
        {"three in a row at equal gaps", {{0, 0, 50, 20}, {60, 0, 50, 20}, {120, 0, 50, 20}}, true, false, "10", "0"},
        {"three in a row at unequal gaps", {{0, 0, 50, 20}, {60, 0, 50, 20}, {125, 0, 50, 20}}, false, false, "0", "0"},
        {"three scattered", {{0, 0, 50, 20}, {70, 40, 50, 20}, {150, 90, 50, 20}}, false, false, "0", "0"},
        {"three in a column", {{0, 0, 50, 20}, {0, 30, 50, 20}, {0, 60, 50, 20}}, false, true, "0", "10"},
        {"two overlapping by 5 in one row", {{0, 0, 50, 20}, {45, 0, 50, 20}}, true, false, "-5", "0"},
        // Unsorted members: the gaps are taken in the order of the positions.
        {"three in a row listed out of order", {{120, 0, 50, 20}, {0, 0, 50, 20}, {60, 0, 50, 20}}, true, false, "10", "0"},
    };
    for (const auto& c : cases) {
        Group g;
        // The boxes enter the group in the order listed, without sorting, which is what the last
        // row depends on.
        for (const Box& b : c.boxes)
            g.push_back(node(WidgetType::text, b.x, b.y, b.w, b.h));
        EXPECT_EQ(isHorizontalSpaceEnable(g), c.hEnabled) << c.what;
        EXPECT_EQ(isVerticalSpaceEnable(g), c.vEnabled) << c.what;
        EXPECT_EQ(gapText(g, true), c.hText) << c.what;
        EXPECT_EQ(gapText(g, false), c.vText) << c.what;
    }
}

TEST(PropertyRules, SpacedPositionsMatchTheSpacingOfTheEditingLogic)
{
    // The Part's example: gap 10 of three members at x 200, 0 and 100, each 80 wide.
    Group g{node(WidgetType::text, 200, 0, 80, 20), node(WidgetType::text, 0, 0, 80, 20),
            node(WidgetType::text, 100, 0, 80, 20)};
    // The members are placed by ascending x: the first stays at 0, the next goes to 0 + 80 + 10 =
    // 90, the last to 90 + 80 + 10 = 180. The result comes back in the order of the group, hence
    // 180, 0, 90.
    EXPECT_EQ(spacedPositions(g, 10, true), (std::vector<double>{180, 0, 90}));
    // All three share y 0, so the order of the group decides: 0, then 0 + 20 + 10 = 30, then 60.
    EXPECT_EQ(spacedPositions(g, 10, false), (std::vector<double>{0, 30, 60}));
}

// The value just typed wins and the other bound gives way, so that the minimum stays below the
// maximum and the default lies between them. The exception is the end of the int range, where
// there is no room for the step of one.
TEST(PropertyRules, SliderRangeRules)
{
    const int imax = std::numeric_limits<int>::max(), imin = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        SliderRange start;
        char op; // 'm' minimum, 'M' maximum
        int a;
        SliderRange end;
    };
    // The ranges read minimum, maximum, default. A minimum of 150 over 0 to 100 pushes the maximum
    // to 151 and lifts the default to 150. A maximum of 100 on that result pulls the minimum to 99
    // and lowers the default to 100. At the int limits the step of one is left out, since signed
    // overflow is undefined.
    const Case cases[] = {
        {"minimum above the maximum", {0, 100, 50}, 'm', 150, {150, 151, 150}},
        {"then the maximum below the minimum", {150, 151, 150}, 'M', 100, {99, 100, 100}},
        {"minimum inside the range", {0, 100, 50}, 'm', 20, {20, 100, 50}},
        {"minimum above the default", {0, 100, 50}, 'm', 60, {60, 100, 60}},
        {"minimum equal to the maximum", {0, 100, 50}, 'm', 100, {100, 101, 100}},
        {"maximum below the default", {0, 100, 50}, 'M', 40, {0, 40, 40}},
        {"maximum equal to the minimum", {10, 100, 50}, 'M', 10, {9, 10, 10}},
        {"a + 1 saturates", {0, 100, 50}, 'm', imax, {imax, imax, imax}},
        {"a - 1 saturates", {0, 100, 50}, 'M', imin, {imin, imin, imin}},
    };
    for (const auto& c : cases) {
        const SliderRange r = c.op == 'm' ? applySliderMinimum(c.start, c.a) : applySliderMaximum(c.start, c.a);
        EXPECT_EQ(r, c.end) << c.what;
    }
    // The default is brought to the nearer bound when it lies outside the range, and kept when it
    // lies inside.
    EXPECT_EQ(limitSliderDefault({0, 100, 0}, 500), 100);
    EXPECT_EQ(limitSliderDefault({0, 100, 0}, -5), 0);
    EXPECT_EQ(limitSliderDefault({0, 100, 0}, 42), 42);
    // The default field: 150 shows 100, 5 shows 10, an empty field (0) shows 10.
    EXPECT_EQ(sliderDefaultFieldValue({10, 100, 50}, 150), 100);
    EXPECT_EQ(sliderDefaultFieldValue({10, 100, 50}, 5), 10);
    EXPECT_EQ(sliderDefaultFieldValue({10, 100, 50}, 0), 10);
}

TEST(PropertyRules, DirectionSwapAndFastFillWrites)
{
    auto s = node(WidgetType::slider); // 220 x 30
    // Direction 0 is what a new slider has, so nothing changes and the call answers false. Without
    // that check, choosing the same direction twice would swap the sides again.
    EXPECT_FALSE(applySliderDirection(*s, 0));
    EXPECT_EQ(s->width, 220);
    EXPECT_TRUE(applySliderDirection(*s, 1));
    EXPECT_EQ(s->width, 30);
    EXPECT_EQ(s->height, 220);

    auto b = node(WidgetType::button);
    b->backgroundColor = 0xFF112233;
    b->pressBackgroundColor = 0xFF445566;
    b->text = QStringLiteral("Off");
    b->pressText = QStringLiteral("On");
    b->backgroundImagePath = QStringLiteral("released.png");
    b->pressBackgroundImagePath = QStringLiteral("pressed.png");
    // Source and target depend on the state shown: the source is the picture of that state, the
    // target is the picture of the other one.
    EXPECT_EQ(fastFillSource(*b), QStringLiteral("released.png"));
    EXPECT_EQ(fastFillTarget(*b), QStringLiteral("pressed.png"));
    // Fast fill copies colour and text from the shown state to the other. The picture path is not
    // copied from the source but taken from the argument, so that each state can have a file of
    // its own.
    EXPECT_TRUE(applyFastFill(*b, QStringLiteral("copy.png")));
    EXPECT_EQ(b->pressBackgroundColor, 0xFF112233u);
    EXPECT_EQ(b->pressText, QStringLiteral("Off"));
    EXPECT_EQ(b->pressBackgroundImagePath, QStringLiteral("copy.png"));
    EXPECT_EQ(b->backgroundImagePath, QStringLiteral("released.png"));
    EXPECT_FALSE(applyFastFill(*b, QStringLiteral("copy.png"))); // the same again: no change

    // With the pressed state shown the direction turns round. Both colours and texts are already
    // equal from the fill above, so the true result comes from the released path alone, which goes
    // from released.png to empty.
    b->buttonState = 1;
    b->pressBackgroundImagePath.clear();
    EXPECT_TRUE(applyFastFill(*b, QString()));
    EXPECT_EQ(b->backgroundImagePath, QString());
    EXPECT_EQ(b->backgroundColor, 0xFF112233u);
}

TEST(PropertyRules, MediaRules)
{
    struct Size {
        int w, h, ew, eh;
    };
    // The longer side is brought down to 1920 and the ratio is kept: 1080 x 3840 is halved to 540
    // x 1920. Smaller sizes are not enlarged. For 4000 x 1 the short side would be 0.48, so it is
    // held at 1, while 0 x 0 stays as it is.
    for (const Size& c : {Size{100, 50, 100, 50}, Size{1920, 1080, 1920, 1080}, Size{3840, 2160, 1920, 1080},
                          Size{1080, 3840, 540, 1920}, Size{4000, 4000, 1920, 1920}, Size{4000, 1, 1920, 1},
                          Size{0, 0, 0, 0}}) {
        EXPECT_EQ(thumbnailSize(c.w, c.h), QSize(c.ew, c.eh)) << c.w << "x" << c.h;
    }
    struct Ext {
        const char* path;
        bool video;
        bool ok;
    };
    // Upper and lower case count the same, and what follows the last dot of the file name decides.
    // So b.png.exe is refused, a file called png has no extension, and the dot in the folder a.mp4
    // does not count.
    for (const Ext& c : {Ext{"C:\\a\\b.png", false, true}, Ext{"/a/b.JPG", false, true}, Ext{"/a/b.jpeg", false, true},
                         Ext{"/a/b.webp", false, false}, Ext{"/a/b.png.exe", false, false}, Ext{"/a/png", false, false},
                         Ext{"/a/b.mpeg", true, true}, Ext{"/a/b.MP4", true, true}, Ext{"/a/b.png", true, false},
                         Ext{"/a.mp4/b", true, false}}) {
        EXPECT_EQ(hasMediaExtension(QString::fromUtf8(c.path), c.video), c.ok) << c.path;
    }
    // The joined text fixes the content and the order of the list, so a new format has to be added
    // here as well.
    EXPECT_EQ(imageExtensions().join(QLatin1Char(',')), QStringLiteral("bmp,gif,jpeg,jpg,png"));
    EXPECT_EQ(videoExtensions().join(QLatin1Char(',')), QStringLiteral("avi,flv,mkv,mov,mp4,mpeg,webm,wmv"));
}

} // namespace
