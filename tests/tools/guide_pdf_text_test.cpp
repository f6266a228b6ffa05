// The guide's PDF as a reader's viewer sees it: its text read back by poppler (what search and
// copy give), its outline and its links.
#include "guide_pdf/guide_document.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextTable>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

QString runPoppler(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Text compared without its spacing: a line break may fall anywhere in a paragraph.
QString squeezed(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

struct Outline {
    QString title;
    int page;
};

// The outline's items in order, as poppler reads them.
std::vector<Outline> outlineOf(const QString& pdf)
{
    const QString xml = runPoppler(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"),
                                                                 QStringLiteral("-stdout"), QStringLiteral("-q"), pdf});
    std::vector<Outline> items;
    static const QRegularExpression item(QStringLiteral("<item page=\"(\\d+)\">([^<]*)</item>"));
    for (auto it = item.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        QString title = m.captured(2);
        title.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        items.push_back({title, m.captured(1).toInt()});
    }
    return items;
}

// The pages that internal links on `page` lead to.
QList<int> linksOn(const QString& pdf, int page)
{
    const QString xml = runPoppler(QStringLiteral("pdftohtml"),
                                   {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                    QStringLiteral("-q"), QStringLiteral("-f"), QString::number(page),
                                    QStringLiteral("-l"), QString::number(page), pdf});
    QList<int> targets;
    static const QRegularExpression link(QStringLiteral("<a href=\"[^\"#]*#(\\d+)\">"));
    for (auto it = link.globalMatch(xml); it.hasNext();)
        targets.append(it.next().captured(1).toInt());
    return targets;
}

bool havePoppler()
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-v")});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST(GuidePdfText, EveryCharacterSearchesAndCopiesAsWrittenAndTheOutlineAndListsLead)
{
    ASSERT_TRUE(havePoppler()) << "pdftotext (poppler-utils) is needed";
    // Characters whose glyphs a radical shares, digits, the letter pairs a font ligates; the lists
    // put a tab between a title and its page.
    const QString markdown = QStringLiteral(
        "# 手册\n\n<!-- parts -->\n\n# 中文\n\n<!-- contents -->\n\n## 1. 首页与项目\n\n"
        "首页、页面、项目、文件、用户、手动、目录、首先：端口 5005，等待 3 秒。\n\n## 2. 长度\n\n角、车、齐、门。\n\n"
        "# English\n\n<!-- contents -->\n\n## 3. Files and firmware\n\n"
        "Confirm the file, the office's firmware and the official fit; port 5005 after 3 seconds, 0123456789.\n");
    QTextDocument doc;
    const guide::PageGeometry geometry;
    ASSERT_EQ(guide::buildGuide(doc, markdown, QDir(), geometry), QString());
    QByteArray pdf;
    ASSERT_EQ(guide::writePdf(doc, geometry, QStringLiteral("Guide"), pdf), QString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("guide.pdf"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();

    const QString text = runPoppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (const char* sample : {"首页、页面、项目、文件、用户、手动、目录、首先：端口 5005，等待 3 秒。", "角、车、齐、门。",
                               "1. 首页与项目", "3. Files and firmware",
                               "Confirm the file, the office's firmware and the official fit; port 5005 after 3 seconds, "
                               "0123456789."})
        EXPECT_TRUE(squeezed(text).contains(squeezed(QString::fromUtf8(sample)))) << sample << "\n" << text.toStdString();
    // Nothing a look-alike or a ligature: the real characters and spaces only.
    static const QRegularExpression lookAlike(QStringLiteral("[\\x{2E80}-\\x{2FDF}\\x{F900}-\\x{FAFF}\\x{FB00}-\\x{FB06}\\t]"));
    EXPECT_FALSE(text.contains(lookAlike)) << text.toStdString();

    // Cover, 中文, 1, 2, English, 3: a page each.
    const std::vector<Outline> outline = outlineOf(path);
    const std::vector<std::pair<QString, int>> expected = {{QStringLiteral("中文"), 2},
                                                           {QStringLiteral("1. 首页与项目"), 3},
                                                           {QStringLiteral("2. 长度"), 4},
                                                           {QStringLiteral("English"), 5},
                                                           {QStringLiteral("3. Files and firmware"), 6}};
    ASSERT_EQ(outline.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(outline[i].title, expected[i].first);
        EXPECT_EQ(outline[i].page, expected[i].second) << expected[i].first.toStdString();
    }
    // The cover leads to both parts, each part's contents to its sections.
    EXPECT_EQ(linksOn(path, 1), (QList<int>{2, 2, 5, 5})); // a line's title and page number each
    EXPECT_EQ(linksOn(path, 2), (QList<int>{3, 3, 4, 4}));
    EXPECT_EQ(linksOn(path, 5), (QList<int>{6, 6}));
}

// A file in the newer form another writer, or a later Qt, may leave (objects packed in streams,
// a cross-reference stream, compressed character maps) on a page that is not A4: finished alike,
// every place measured on the page's own height.
TEST(GuidePdfText, FinishesAPackedFileOnPagesOfAnotherSize)
{
    ASSERT_TRUE(havePoppler()) << "pdftotext (poppler-utils) is needed";
    const QString markdown = QStringLiteral("# 手册\n\n<!-- parts -->\n\n# 中文\n\n## 1. 首页与项目\n\n角、车、齐、门。\n\n"
                                            "# English\n\n## 2. Files\n\nConfirm the official firmware.\n");
    guide::PageGeometry geometry;
    geometry.page = QSizeF(816, 1056); // US Letter, 612 x 792 pt
    QTextDocument doc;
    ASSERT_EQ(guide::buildGuide(doc, markdown, QDir(), geometry), QString());
    QBuffer written;
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    {
        QPdfWriter writer(&written);
        writer.setResolution(96);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        guide::paintPages(doc, writer, geometry);
    }
    QPDF repack;
    repack.processMemoryFile("written", written.data().constData(), size_t(written.data().size()));
    QPDFWriter packer(repack);
    packer.setOutputMemory();
    packer.setObjectStreamMode(qpdf_o_generate);
    packer.write();
    const std::shared_ptr<Buffer> packed = packer.getBufferSharedPointer();
    QByteArray pdf(reinterpret_cast<const char*>(packed->getBuffer()), qsizetype(packed->getSize()));
    ASSERT_TRUE(pdf.contains("/Type /XRef") && pdf.contains("/Type /ObjStm") && !pdf.contains("beginbfrange"));

    guide::PdfNavigation nav = guide::navigation(doc, geometry);
    ASSERT_EQ(nav.outline.size(), 4u);
    ASSERT_FALSE(nav.links.empty());
    nav.turnedPages = {2};
    ASSERT_EQ(guide::finishPdf(pdf, nav, guide::facesOf(doc)), QString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letter.pdf"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();

    const QString text = runPoppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(squeezed(text).contains(QStringLiteral("角、车、齐、门。"))) << text.toStdString();
    EXPECT_TRUE(squeezed(text).contains(QStringLiteral("Confirmtheofficialfirmware."))) << text.toStdString();
    const std::vector<Outline> outline = outlineOf(path);
    ASSERT_EQ(outline.size(), 4u);
    EXPECT_EQ(outline[1].title, QStringLiteral("1. 首页与项目"));
    EXPECT_EQ(outline[1].page, 3);
    EXPECT_EQ(linksOn(path, 1), (QList<int>{2, 2, 4, 4}));
    const QString info = runPoppler(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("3"),
                                                                QStringLiteral("-l"), QStringLiteral("3"), path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+3 rot:\\s+90")))) << info.toStdString();

    // The heights, from the top of a 792 pt page: the first section's place and the cover's first link.
    QPDF finished;
    finished.processMemoryFile("finished", pdf.constData(), size_t(pdf.size()));
    QPDFObjectHandle section = finished.getRoot().getKey("/Outlines").getKey("/First").getKey("/First");
    ASSERT_TRUE(section.getKey("/Dest").isArray());
    EXPECT_NEAR(section.getKey("/Dest").getArrayItem(3).getNumericValue(), 792 - nav.outline[1].target.top, 0.01);
    QPDFObjectHandle cover = QPDFPageDocumentHelper(finished).getAllPages().front().getObjectHandle();
    QPDFObjectHandle link = cover.getKey("/Annots").getArrayItem(0);
    ASSERT_TRUE(link.getKey("/Rect").isRectangle());
    EXPECT_NEAR(link.getKey("/Rect").getArrayAsRectangle().ury, 792 - nav.links.front().area.top(), 0.01);
}

// The guide that ships, as built: every part and section title and every tenth paragraph of both
// languages are found verbatim, and the outline names every part and section on the page it
// starts.
TEST(ShippedGuidePdf, HoldsEveryTitleAndSampledParagraphsVerbatimAndAnOutlineOfThem)
{
    ASSERT_TRUE(havePoppler()) << "pdftotext (poppler-utils) is needed";
    const QString pdf = QStringLiteral(QV_GUIDE_PDF);
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    QFile md(QStringLiteral(QV_SOURCE_DIR "/docs/user-guide/user-guide.md"));
    ASSERT_TRUE(md.open(QIODevice::ReadOnly));
    QTextDocument source;
    source.setMarkdown(QString::fromUtf8(md.readAll()), QTextDocument::MarkdownDialectGitHub);

    const QStringList pages = runPoppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    ASSERT_GT(pages.size(), 20);
    QStringList squeezedPages;
    for (const QString& page : pages)
        squeezedPages << squeezed(page);
    const QString whole = squeezedPages.join(QString());

    std::vector<std::pair<QString, int>> titles; // parts and sections, with the level
    int paragraphs = 0;
    int sampled = 0;
    bool english = false;
    for (QTextBlock b = source.begin(); b.isValid(); b = b.next()) {
        const QString text = b.text().trimmed();
        const int level = b.blockFormat().headingLevel();
        if (level == 1 && b != source.begin())
            english = !text.contains(QStringLiteral("用户"));
        if (level == 1 || level == 2) {
            titles.emplace_back(text, level);
            EXPECT_TRUE(whole.contains(squeezed(text))) << text.toStdString();
        } else if (QTextCursor(b).currentTable()) {
            continue; // a table's cells are read across its columns
        } else if (level == 0 && text.size() > 30 && !text.startsWith(QLatin1String("<!--")) && ++paragraphs % 10 == 0) {
            ++sampled;
            EXPECT_TRUE(whole.contains(squeezed(text))) << (english ? "en: " : "zh: ") << text.toStdString();
        }
    }
    EXPECT_GT(sampled, 10);

    const std::vector<Outline> outline = outlineOf(pdf);
    ASSERT_EQ(outline.size() + 1, titles.size()); // all but the cover's own title
    for (size_t i = 0; i < outline.size(); ++i) {
        const auto& [title, level] = titles[i + 1];
        EXPECT_EQ(outline[i].title, title);
        // The page it leads to starts with that title (after a part's own heading, for sections).
        ASSERT_GE(outline[i].page, 1);
        ASSERT_LE(outline[i].page, pages.size());
        EXPECT_TRUE(squeezedPages[outline[i].page - 1].startsWith(squeezed(title))) << title.toStdString();
    }
    // No page holds a lone line without a picture, and the pages shown turned hold a picture and
    // nothing else but their number.
    QSet<int> picturePages;
    const QStringList images = runPoppler(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < images.size(); ++i)
        if (const int page = images[i].simplified().section(QLatin1Char(' '), 0, 0).toInt(); page > 0)
            picturePages.insert(page);
    ASSERT_FALSE(picturePages.isEmpty());
    const QString info = runPoppler(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                                QString::number(pages.size()), pdf});
    QSet<int> turned;
    static const QRegularExpression rotated(QStringLiteral("Page\\s+(\\d+) rot:\\s+90"));
    for (auto it = rotated.globalMatch(info); it.hasNext();)
        turned.insert(it.next().captured(1).toInt());
    EXPECT_FALSE(turned.isEmpty());
    for (int page = 1; page <= pages.size(); ++page) {
        QStringList lines;
        for (const QString& line : pages[page - 1].split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty() && line.trimmed() != QString::number(page))
                lines << line;
        if (turned.contains(page)) {
            EXPECT_TRUE(picturePages.contains(page) && lines.isEmpty()) << "turned page " << page;
        } else if (!picturePages.contains(page) && page < pages.size()) {
            EXPECT_GT(lines.size(), 1) << "page " << page << " holds one line: " << lines.join(QLatin1Char('|')).toStdString();
        }
    }

    // The English half is one click from the first page.
    int englishPage = 0;
    for (const Outline& o : outline)
        if (o.title.contains(QStringLiteral("User Guide")))
            englishPage = o.page;
    EXPECT_GT(englishPage, 2);
    EXPECT_TRUE(linksOn(pdf, 1).contains(englishPage));
}

} // namespace
