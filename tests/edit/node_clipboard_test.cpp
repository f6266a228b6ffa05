/*
 * Treats the clipboard as a holder of one thing at a time: a single element, a list of elements or
 * a page, along with the way it was taken and the folder it came from. The cases hand it loose
 * nodes and read the accessors back. They follow a later take pushing out an earlier one, elements
 * handed back when a paste is refused, and the gathering of media paths.
 */
#include "core/edit/node_clipboard.h"

#include <gtest/gtest.h>

using edit::KeyboardType;
using edit::NodeClipboard;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;

namespace {

WidgetNodePtr image(const QString& path)
{
    auto n = WidgetNode::create(WidgetType::image, 10, 10, 0, 0);
    n->imagePath = path;
    return n;
}

} // namespace

TEST(NodeClipboard, ATakeReplacesWhateverWasHeld)
{
    NodeClipboard clip;
    EXPECT_TRUE(clip.empty());
    EXPECT_EQ(clip.pasteOffset(), 20.0); // nothing taken yet: beside the original
    const auto a = image("a.png"), b = image("b.png");
    const auto page = WidgetNode::create(WidgetType::page, 800, 480, 0, 0);

    clip.takeElements({a, b}, KeyboardType::ctrlX, QStringLiteral("/p/one"));
    EXPECT_EQ(clip.elements().size(), 2u);
    EXPECT_EQ(clip.pasteOffset(), 0.0); // a cut goes back where it was

    // The two elements of the cut must be gone after this, or element and elements would both
    // answer for one take.
    clip.takeElement(a, KeyboardType::ctrlC, QStringLiteral("/p/two"));
    EXPECT_EQ(clip.element(), a);
    EXPECT_TRUE(clip.elements().empty());
    EXPECT_EQ(clip.sourceFolder(), QStringLiteral("/p/two"));
    EXPECT_EQ(clip.pasteOffset(), 20.0);

    clip.takePage(page, QStringLiteral("/p/three"));
    EXPECT_EQ(clip.page(), page);
    EXPECT_FALSE(clip.element());
    // takePage is given no keyboard type, yet how() answers ctrlC afterwards.
    EXPECT_EQ(clip.how(), KeyboardType::ctrlC);

    // A paste takes the content; how it was taken and where from stay for the paste to use.
    clip.takeElement(b, KeyboardType::ctrlX, QStringLiteral("/p/four"));
    clip.clear();
    EXPECT_TRUE(clip.empty());
    EXPECT_EQ(clip.how(), KeyboardType::ctrlX);
    EXPECT_EQ(clip.sourceFolder(), QStringLiteral("/p/four"));
}

TEST(NodeClipboard, ARefusedPasteGivesItsElementsBackOnlyToAnEmptyClipboard)
{
    const auto a = image("a.png"), b = image("b.png"), c = image("c.png");
    NodeClipboard clip;
    // The number given back decides where it lands: one goes to element, two fill elements and
    // leave element null.
    clip.giveBack({a});
    EXPECT_EQ(clip.element(), a);
    clip.clear();
    clip.giveBack({a, b});
    EXPECT_EQ(clip.elements(), (std::vector<WidgetNodePtr>{a, b}));
    EXPECT_FALSE(clip.element());
    // Something was copied while the paste waited: that stays.
    clip.takeElement(c, KeyboardType::ctrlC, {});
    clip.giveBack({a, b});
    EXPECT_EQ(clip.element(), c);
    EXPECT_TRUE(clip.elements().empty());
    clip.clear();
    clip.giveBack({});
    EXPECT_TRUE(clip.empty());
}

TEST(NodeClipboard, TheMediaOfEverythingHeldAreNamed)
{
    NodeClipboard clip;
    QSet<QString> named;
    clip.collectMedia(named);
    EXPECT_TRUE(named.isEmpty());

    auto box = WidgetNode::create(WidgetType::container, 100, 100, 0, 0);
    // inner.png can be reached only through the container's children, so the collection has to go
    // down the tree.
    box->children.push_back(image("inner.png"));
    clip.takeElements({box, image("b.png")}, KeyboardType::ctrlX, {});
    clip.collectMedia(named);
    EXPECT_EQ(named, (QSet<QString>{"inner.png", "b.png"}));

    auto page = WidgetNode::create(WidgetType::page, 800, 480, 0, 0);
    page->backgroundImagePath = QStringLiteral("back.png");
    clip.takePage(page, {});
    // Emptied first so that the comparison sees just the names the page contributes.
    named.clear();
    clip.collectMedia(named);
    EXPECT_EQ(named, (QSet<QString>{"back.png"}));
}
