// The colour row's rules without a window: the hex entry, the opacity text, what it reads of a
// node by colour type and what it sends and opens.
#include "core/model/window_messages.h"
#include "side_window_fixture.h"
#include "ui/pages/color_palette/select_color_view_logic.h"

using namespace sidetest;
using model::SelectColorType;
using model::WidgetNode;
using model::WidgetType;
using ui::SelectColorViewLogic;
namespace msg = model::messages;

TEST(ColorRow, HexEntriesKeepTheOpacityAndRefuseWhatIsNoColour)
{
    struct Case {
        const char* typed;
        std::optional<quint32> color;
        const char* field;
    };
    const Case cases[] = {
        {"#FF8800", 0x80FF8800, "#ff8800"},
        {"ff8800", 0x80FF8800, "#ff8800"},
        {"##12ab34", 0x8012AB34, "#12ab34"},
        {"12AB34#", 0x8012AB34, "#12ab34"},
        {"12ab3", std::nullopt, "#123456"},
        {"12ab345", std::nullopt, "#123456"},
        {"12xy34", std::nullopt, "#123456"},
        {"", std::nullopt, "#123456"},
        {"#123456", 0x80123456, "#123456"}, // unchanged: still a commit
    };
    for (const auto& c : cases) {
        QString field;
        EXPECT_EQ(SelectColorViewLogic::readHexEntry(QString::fromLatin1(c.typed), 0x80123456, &field), c.color) << c.typed;
        EXPECT_EQ(field, QString::fromLatin1(c.field)) << c.typed;
    }
}

TEST(ColorRow, OpacityIsCutToAWholePercentage)
{
    const std::pair<quint32, const char*> cases[] = {{255, "100%"}, {204, "80%"}, {128, "50%"},
                                                     {127, "49%"},  {3, "1%"},     {2, "0%"},
                                                     {0, "0%"}};
    for (auto [alpha, text] : cases)
        EXPECT_EQ(SelectColorViewLogic::opacityText(alpha << 24 | 0x123456), QString::fromLatin1(text)) << alpha;
}

namespace {
class ColorRowLogic : public SideWindowFixture {
protected:
    void SetUp() override
    {
        SideWindowFixture::SetUp();
        service.setWindowFactory([this](int id, const QString& arg) -> std::unique_ptr<platform::WindowHandle> {
            opened.append(arg);
            return std::make_unique<FakeWindow>(&log, id);
        });
        button = WidgetNode::create(WidgetType::button);
        button->backgroundColor = 0xCC010203;
        button->pressBackgroundColor = 0x33A0B0C0;
        button->borderLeft = false;
        button->borderStyle = 1;
    }
    std::shared_ptr<SelectColorViewLogic> row(SelectColorType type)
    {
        auto logic = start<SelectColorViewLogic>(SelectColorViewLogic::kTagPrefix + QString::number(++rows));
        logic->setTarget(button->id, type, [this] { return button; }, [this](bool on) { shown.push_back(on); });
        logic->refill();
        return logic;
    }
    model::WidgetNodePtr button;
    QStringList opened;
    std::vector<bool> shown;
    int rows = 0;
};
} // namespace

TEST_F(ColorRowLogic, ReadsTheFieldOfItsTypeAndSendsATypedColour)
{
    auto background = row(SelectColorType::buttonBackgroundColor);
    EXPECT_EQ(background->value().color, 0xCC010203u);
    EXPECT_EQ(background->value().hexText, "#010203");
    button->buttonState = 1; // the panel shows the pressed look
    background->refill();
    EXPECT_EQ(background->value().color, 0x33A0B0C0u);
    EXPECT_EQ(SelectColorViewLogic::opacityText(background->value().color), "20%");

    background->commitHex("a0b0c0"); // the row's own colour: nothing to say
    background->commitHex("ff8800");
    background->commitHex("12xy34");
    background->commitHex("#FF8800"); // the colour just sent
    auto& got = delivered();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "changeColor");
    // The home window's own colour keeps its mask, which belongs to a window it opened.
    auto expected = msg::ChangeColorMessage{0x33FF8800, button->id, 2}.toJson();
    expected["showMask"] = true;
    EXPECT_EQ(got[0].arguments, expected);
    EXPECT_EQ(background->value().hexText, "#ff8800"); // refused: the colour sent last stays shown

    // The eye flips the row's flag and hands it to the panel's setter.
    background->toggleShow();
    background->toggleShow();
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_TRUE(SelectColorViewLogic::showsRadius(SelectColorType::buttonBackgroundColor));
    EXPECT_FALSE(SelectColorViewLogic::showsRadius(SelectColorType::buttonBorderColor));
    EXPECT_TRUE(SelectColorViewLogic::showsBorderLine(SelectColorType::imageBorderColor));
    EXPECT_FALSE(SelectColorViewLogic::showsBorderLine(SelectColorType::textFontColor));

    // The radius mode lives in the node only.
    background->setRadiusAll(false);
    EXPECT_FALSE(button->isRadiusAll);
}

TEST_F(ColorRowLogic, OpensThePaletteAndTheBorderWindowWithTheirArguments)
{
    auto border = row(SelectColorType::buttonBorderColor);
    ASSERT_TRUE(border->openPalette());
    ASSERT_TRUE(border->openBorderWindow());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], model::json::dump(msg::ColorPaletteArguments{button->imageBorderColor, button->id, 3}.toJson()));
    EXPECT_EQ(opened[1], model::json::dump(msg::EditBorderArguments{button->id, {false, true, true, true, 1}}.toJson()));
}
