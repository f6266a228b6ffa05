/*
 * Checks how the guide's Markdown becomes laid-out pages: picture sizes, page breaks, lists of
 * contents and the PDF's bytes. The fixture tests write any pictures they need to a temporary
 * folder, build the Markdown into a text document, then find blocks by text or picture name to
 * read their format or page. buildGuide returns its error as text, so an empty string means
 * success. The shipped guide's test builds nothing: it compares the Markdown with the picture
 * files on disk.
 */
#include "guide_pdf/guide_document.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <gtest/gtest.h>

namespace {

// GoogleTest makes a new fixture for each test, so folder and document start empty every time.
class GuideFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Must run before build, which looks for the file in the same folder. The picture is one flat
    // colour, since the tests measure only its size. A failed ASSERT here leaves this helper, not
    // the calling test.
    void picture(const QString& name, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(QColor(0x32, 0x37, 0x43));
        ASSERT_TRUE(img.save(dir.filePath(name)));
    }

    QString build(const QString& markdown) { return guide::buildGuide(doc, markdown, QDir(dir.path()), geometry); }

    // The block that holds `text`, or the block of the picture named `name`.
    QTextBlock blockWith(const QString& text) const
    {
        // The first match in document order wins, so a title that a contents list repeats is found
        // in the list first. A picture is a single placeholder character in the block's text; its
        // name is only in the fragment's format, hence the second look.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.text().contains(text))
                return b;
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat()
                    && it.fragment().charFormat().toImageFormat().name() == text)
                    return b;
        }
        return {};
    }

    // Returns the first picture of the block found, or an empty format of width 0 when no block
    // matches.
    QTextImageFormat pictureFormat(const QString& name) const
    {
        const QTextBlock b = blockWith(name);
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
        return {};
    }

    // Counts from 0, unlike the page numbers printed in the lists, which count from 1.
    int page(const QString& text) const { return guide::pageOf(doc, blockWith(text)); }

    QTemporaryDir dir;
    QTextDocument doc;
    guide::PageGeometry geometry;
};

TEST_F(GuideFixture, PicturesKeepTheirPixelSizeUnlessTheColumnIsNarrower)
{
    picture(QStringLiteral("small.png"), 200, 100);
    picture(QStringLiteral("wide.png"), 1000, 200);
    ASSERT_EQ(build(QStringLiteral("## A\n\n![small](small.png)\n\n![wide](wide.png)\n\n"
                                   "1. A step\n\n   ![wide in a step](wide.png)\n")),
              QString());
    const double column = geometry.textArea().width();
    const QTextImageFormat small = pictureFormat(QStringLiteral("small.png"));
    EXPECT_DOUBLE_EQ(small.width(), 200);
    EXPECT_DOUBLE_EQ(small.height(), 100);
    // The wide one is narrowed to the column, its shape kept; inside a step, to the step's indent.
    QTextBlock wide;
    QTextBlock stepPicture;
    // Both blocks show the same file, so a search by name would stop at the first. The walk gives
    // the first hit to `wide` and a later one to `stepPicture`.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().toImageFormat().name() == QLatin1String("wide.png"))
                (wide.isValid() ? stepPicture : wide) = b;
    ASSERT_TRUE(wide.isValid() && stepPicture.isValid());
    const auto formatOf = [](const QTextBlock& b) { return b.begin().fragment().charFormat().toImageFormat(); };
    EXPECT_LE(formatOf(wide).width(), column);
    // Up to one pixel may be lost to rounding. The source is 1000 by 200, so the height has to
    // stay a fifth of the width.
    EXPECT_GE(formatOf(wide).width(), column - 1);
    EXPECT_NEAR(formatOf(wide).height(), formatOf(wide).width() / 5, 1);
    EXPECT_LT(formatOf(stepPicture).width(), formatOf(wide).width());
}

TEST_F(GuideFixture, AMissingPictureFailsOrStandsInWhenAskedAndIsNamed)
{
    const QString markdown = QStringLiteral("## A\n\n![gone](images/zh/gone.png)\n");
    const QString error = build(markdown);
    EXPECT_TRUE(error.contains(QStringLiteral("images/zh/gone.png"))) << error.toStdString();

    QTextDocument again;
    QStringList missing;
    EXPECT_EQ(guide::buildGuide(again, markdown, QDir(dir.path()), geometry, &missing), QString());
    EXPECT_EQ(missing, QStringList{QStringLiteral("images/zh/gone.png")});
}

// The guide that ships: every picture it names is there, and both languages show the same steps.
TEST(ShippedGuide, NamesOnlyPicturesThatExistTheSameInBothLanguages)
{
    const QDir guideDir(QStringLiteral(QV_SOURCE_DIR "/docs/user-guide"));
    QFile md(guideDir.filePath(QStringLiteral("user-guide.md")));
    ASSERT_TRUE(md.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(md.readAll());
    QStringList zh, en;
    // Captures the language folder and the file name, so that the names of both languages can be
    // compared without their folder.
    static const QRegularExpression picture(QStringLiteral(R"(\]\(images/(zh|en)/([A-Za-z0-9_-]+\.png)\))"));
    for (auto it = picture.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        (m.captured(1) == QLatin1String("zh") ? zh : en) << m.captured(2);
        // An image that is absent or cannot be decoded loads as null, so this covers both cases.
        EXPECT_FALSE(QImage(guideDir.filePath(QStringLiteral("images/") + m.captured(1) + QLatin1Char('/') + m.captured(2))).isNull())
            << m.captured(0).toStdString();
    }
    // Without a lower bound, a pattern that matched nothing would pass, as two empty lists are
    // equal. The comparison below also covers order and repeats.
    EXPECT_GT(zh.size(), 30);
    EXPECT_EQ(zh, en);
}

// A whole window's picture is turned a quarter onto a page of its own, which the PDF shows turned
// back; the text after it fills the page before first, and what follows it starts a page.
TEST_F(GuideFixture, AWindowPictureTakesAPageOfItsOwnAndTheTextAfterItFillsThePageBefore)
{
    picture(QStringLiteral("window.png"), 1366, 728);
    ASSERT_EQ(build(QStringLiteral("## A\n\nBefore the window.\n\n![window](window.png)\n\nFirst after.\n\n"
                                   "1. A step after.\n\n## B\n\nNext section.\n")),
              QString());
    const QTextImageFormat turned = pictureFormat(QStringLiteral("window.png"));
    EXPECT_GT(turned.height(), turned.width()); // lies along the page's height
    EXPECT_LE(turned.height(), geometry.textArea().height());
    // Shows that the picture was scaled up to the page's height and not merely turned.
    EXPECT_GT(turned.height(), 0.9 * geometry.textArea().height());
    // A, its text and the text after the picture on page 0; the picture alone on page 1.
    EXPECT_EQ(page(QStringLiteral("Before the window.")), 0);
    EXPECT_EQ(page(QStringLiteral("First after.")), 0);
    EXPECT_EQ(page(QStringLiteral("A step after.")), 0);
    EXPECT_EQ(page(QStringLiteral("window.png")), 1);
    EXPECT_EQ(page(QStringLiteral("Next section.")), 2);
    // Three pages in all: no blank page is left around the picture.
    EXPECT_EQ(doc.pageCount(), 3);
    const guide::PdfNavigation nav = guide::navigation(doc, geometry);
    EXPECT_EQ(nav.turnedPages, std::vector<int>{1});
}

TEST_F(GuideFixture, AStepStaysWithItsPictureAndEverySectionStartsAPage)
{
    picture(QStringLiteral("tall.png"), 400, 800); // 80 % of a page: never fits below the filler
    // Takes room at the top of the first page, so that the step's text would still fit there while
    // its picture would not.
    QString filler;
    for (int i = 0; i < 6; ++i)
        filler += QStringLiteral("A sentence long enough to fill a whole line of the page and a part of the next one "
                                 "as well, so that the paragraphs above the step take room.\n\n");
    ASSERT_EQ(build(QStringLiteral("## First\n\n") + filler + QStringLiteral("1. The step\n\n   ![tall](tall.png)\n\n")
                    + QStringLiteral("## Second\n\nShort.\n")),
              QString());
    EXPECT_EQ(page(QStringLiteral("First")), 0);
    EXPECT_EQ(page(QStringLiteral("tall.png")), 1);
    EXPECT_EQ(page(QStringLiteral("The step")), 1); // not left alone at the foot of page 1
    EXPECT_EQ(page(QStringLiteral("Second")), 2);
}

TEST_F(GuideFixture, TheListsNameEveryPartAndSectionWithItsPage)
{
    // The two HTML comments mark where the lists go: one for the parts, the other for the sections
    // of the part it stands in.
    ASSERT_EQ(build(QStringLiteral("# Guide\n\n<!-- parts -->\n\n# Chinese\n\n<!-- contents -->\n\n## One\n\nx\n\n"
                                   "## Two\n\ny\n\n# English\n\n<!-- contents -->\n\n## Three\n\nz\n")),
              QString());
    // Cover, Chinese, One, Two, English, Three: one page each.
    const struct {
        const char* title;
        int page;
    } entries[] = {{"Chinese", 2}, {"English", 5}, {"One", 3}, {"Two", 4}, {"Three", 6}};
    // A list line is title, tab and page number counted from 1: section One is on the third page,
    // so its line is "One", a tab and "3".
    for (const auto& e : entries) {
        bool listed = false;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.text() == QStringLiteral("%1\t%2").arg(QLatin1String(e.title)).arg(e.page))
                listed = true;
        EXPECT_TRUE(listed) << e.title;
    }
    // A part's contents hold only its own sections.
    EXPECT_FALSE(blockWith(QStringLiteral("Three\t")).previous().text().startsWith(QStringLiteral("Two")));
    EXPECT_EQ(doc.pageCount(), 6);
}

TEST_F(GuideFixture, EveryPageIsWrittenAndScreenPicturesStayLossless)
{
    picture(QStringLiteral("screen.png"), 300, 200);
    ASSERT_EQ(build(QStringLiteral("## A\n\n![screen](screen.png)\n\n## B\n\nText.\n")), QString());
    QByteArray pdf;
    ASSERT_EQ(guide::writePdf(doc, geometry, QString(), pdf), QString());
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // "/Type /Page" also matches inside "/Type /Pages", so the tree nodes are taken off: with two
    // pages under one node, 3 - 1 = 2.
    EXPECT_EQ(pdf.count(QByteArray("/Type /Page")) - pdf.count(QByteArray("/Type /Pages")), doc.pageCount());
    // A JPEG would blur the texts of the screens.
    EXPECT_FALSE(pdf.contains("/DCTDecode"));
    // Proves that the picture is in the file at all; without it the JPEG check above would pass on
    // an empty page.
    EXPECT_TRUE(pdf.contains("/Subtype /Image"));
}

} // namespace
