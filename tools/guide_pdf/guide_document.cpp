#include "guide_pdf/guide_document.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QTransform>
#include <QUrl>
#include <cmath>
#include <vector>

namespace guide {

namespace {

// The markers survive the Markdown reader as paragraphs of their own with these texts.
const QString kPartsSentinel = QStringLiteral("QVGUIDEPARTSLIST");
const QString kContentsSentinel = QStringLiteral("QVGUIDECONTENTSLIST");

const QColor kHeadingColour(0x3B, 0x2D, 0xA6); // the application's accent, darkened for paper
const QColor kTextColour(0x1D, 0x21, 0x26);
const QColor kRuleColour(0xC9, 0xC6, 0xD8);
const QColor kTableHeadColour(0xEC, 0xE9, 0xFB);

QString withSentinels(const QString& markdown)
{
    QStringList lines = markdown.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const QString t = line.trimmed();
        if (t == QLatin1String(kPartsMarker))
            line = kPartsSentinel;
        else if (t == QLatin1String(kContentsMarker))
            line = kContentsSentinel;
    }
    return lines.join(QLatin1Char('\n'));
}

QFont bodyFont(double pointSize)
{
    QFont font;
    // A face with Chinese glyphs when the machine has one; otherwise the fallback finds one.
    for (const QString& family : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")}) {
        if (QFontDatabase::hasFamily(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setPointSizeF(pointSize);
    // Every glyph straight from the font's character map: a ligature or a substituted digit has no
    // character of its own, and the PDF's text layer (search, copy) would lose it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

bool isPictureBlock(const QTextBlock& block)
{
    bool picture = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.charFormat().isImageFormat())
            picture = true;
        else if (!f.text().trimmed().isEmpty())
            return false;
    }
    return picture;
}

int headingLevel(const QTextBlock& block)
{
    return block.blockFormat().headingLevel();
}

// A heading, and the step or sentence a picture belongs to (with the step's first pictures when it
// has two), stay on the page of what follows.
// A picture of a whole window is far wider than the column: it gets a page of its own, turned a
// quarter so that its width runs along the page's height (the PDF shows that page turned back).
constexpr int kOwnPage = QTextFormat::UserProperty + 3;
constexpr double kOwnPageAbove = 1.6; // times the column's width

bool ownPage(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(kOwnPage);
}

bool keepsWithNext(const QTextBlock& block)
{
    const QTextBlock next = block.next();
    return next.isValid() && !ownPage(next) && !ownPage(block) && (headingLevel(block) > 0 || isPictureBlock(next));
}

double columnWidth(const QTextDocument& doc, const QTextBlock& block, double textWidth)
{
    const QTextBlockFormat f = block.blockFormat();
    const int indent = block.textList() ? block.textList()->format().indent() : f.indent();
    return textWidth - indent * doc.indentWidth() - f.leftMargin() - f.rightMargin() - std::max(0.0, f.textIndent());
}

// Applies `change` to the character format of every piece of the block's text. (Set piece by piece:
// a merged format keeps a font cached from before the merge.)
template <class Change>
void restyleText(QTextDocument& doc, const QTextBlock& block, Change change)
{
    std::vector<std::pair<int, int>> ranges;
    std::vector<QTextCharFormat> formats;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.charFormat().isImageFormat())
            continue;
        QTextCharFormat format = f.charFormat();
        change(format);
        ranges.emplace_back(f.position(), f.length());
        formats.push_back(format);
    }
    QTextCursor c(&doc);
    for (size_t i = 0; i < ranges.size(); ++i) {
        c.setPosition(ranges[i].first);
        c.setPosition(ranges[i].first + ranges[i].second, QTextCursor::KeepAnchor);
        c.setCharFormat(formats[i]);
    }
    QTextCharFormat blockChars = block.charFormat();
    change(blockChars);
    c.setPosition(block.position());
    c.setBlockCharFormat(blockChars);
}

void mergeBlock(QTextDocument& doc, const QTextBlock& block, const QTextBlockFormat& blockFormat)
{
    QTextCursor c(&doc);
    c.setPosition(block.position());
    c.mergeBlockFormat(blockFormat);
}

void styleHeading(QTextDocument& doc, const QTextBlock& block, bool firstBlock)
{
    const int level = headingLevel(block);
    restyleText(doc, block, [level](QTextCharFormat& chars) {
        chars.clearProperty(QTextFormat::FontSizeAdjustment);
        chars.setFontWeight(QFont::Bold);
        chars.setForeground(level <= 2 ? kHeadingColour : kTextColour);
        chars.setFontPointSize(level == 1 ? 22 : level == 2 ? 15 : 12);
    });
    QTextBlockFormat format;
    format.setTopMargin(level == 1 ? 0 : level == 2 ? 0 : 12);
    format.setBottomMargin(level == 1 ? 14 : level == 2 ? 10 : 5);
    format.setLineHeight(100, QTextBlockFormat::SingleHeight);
    // Every part and every section starts on a page of its own.
    if (level <= 2 && !firstBlock)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    mergeBlock(doc, block, format);
}

QImage standIn(const QString& name)
{
    QImage img(480, 120, QImage::Format_RGB32);
    img.fill(QColor(0xE4, 0xE6, 0xEB));
    QPainter p(&img);
    p.setPen(QColor(0x6C, 0x75, 0x7D));
    p.drawRect(img.rect().adjusted(0, 0, -1, -1));
    p.drawText(img.rect(), Qt::AlignCenter, name);
    return img;
}

QString fitPictures(QTextDocument& doc, const QTextBlock& block, const QDir& pictureDir, const QSizeF& area,
                    QStringList* missing)
{
    std::vector<std::pair<QTextFragment, QTextImageFormat>> pictures;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            pictures.emplace_back(it.fragment(), it.fragment().charFormat().toImageFormat());
    const double width = columnWidth(doc, block, area.width());
    bool turned = false;
    for (auto& [fragment, format] : pictures) {
        const QString name = format.name();
        QImage image(pictureDir.filePath(name));
        if (image.isNull()) {
            if (!missing)
                return QStringLiteral("the picture %1 cannot be read").arg(pictureDir.filePath(name));
            missing->append(name);
            image = standIn(name);
        }
        const double room = width;
        if (pictures.size() == 1 && image.width() > kOwnPageAbove * area.width() && image.width() > image.height()) {
            // Top to the left: the page is shown turned a quarter clockwise.
            image = image.transformed(QTransform().rotate(-90));
            turned = true;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        double w = image.width();
        double h = image.height();
        const double scale = std::min({1.0, room / w, (area.height() * (turned ? 0.98 : 0.9)) / h});
        format.setWidth(std::floor(w * scale));
        format.setHeight(std::floor(h * scale));
        QTextCursor c(&doc);
        c.setPosition(fragment.position());
        c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        c.setCharFormat(format);
    }
    QTextBlockFormat spacing;
    spacing.setLineHeight(100, QTextBlockFormat::SingleHeight);
    spacing.setTopMargin(turned ? 0 : 4);
    spacing.setBottomMargin(turned ? 0 : 12);
    if (turned) {
        spacing.setProperty(kOwnPage, true);
        spacing.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore); // what follows: floatOwnPages
        spacing.setIndent(0);
        spacing.setLeftMargin(0);
        spacing.setTextIndent(0);
    }
    mergeBlock(doc, block, spacing);
    return {};
}

void styleTables(QTextFrame* frame)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat f = table->format();
            f.setBorder(1);
            f.setBorderBrush(kRuleColour);
            f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setBorderCollapse(true);
            f.setCellPadding(5);
            f.setCellSpacing(0);
            f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            f.setHeaderRowCount(1);
            f.setBottomMargin(10);
            table->setFormat(f);
            for (int col = 0; col < table->columns(); ++col) {
                QTextTableCell cell = table->cellAt(0, col);
                QTextCharFormat head = cell.format();
                head.setBackground(kTableHeadColour);
                head.setFontWeight(QFont::Bold);
                cell.setFormat(head);
            }
        }
        styleTables(child);
    }
}

// A line of a list names the heading it links to by a number both blocks carry.
constexpr int kLinksTo = QTextFormat::UserProperty + 1;
constexpr int kAnchor = QTextFormat::UserProperty + 2;

struct ListEntry {
    QTextBlock entry;  // the line in the list
    QTextBlock target; // the heading it names
};

// Replaces a sentinel paragraph by one line per heading, each "title<TAB>page".
void fillList(QTextDocument& doc, const QTextBlock& sentinel, const std::vector<QTextBlock>& targets, double pointSize,
              double width, std::vector<ListEntry>& entries)
{
    QTextBlockFormat format;
    // A little short of the edge: a page number set right on it wraps to a line of its own.
    format.setTabPositions({QTextOption::Tab(width - 4, QTextOption::RightTab)});
    format.setBottomMargin(4);
    format.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
    format.setIndent(0);
    QTextCharFormat chars;
    chars.setFontPointSize(pointSize);
    chars.setForeground(kTextColour);
    QTextCursor c(&doc);
    c.setPosition(sentinel.position());
    c.setPosition(sentinel.position() + sentinel.length() - 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.setBlockFormat(format);
    c.setBlockCharFormat(chars);
    for (size_t i = 0; i < targets.size(); ++i) {
        const int anchor = int(entries.size()) + 1;
        QTextBlockFormat linked = format;
        linked.setProperty(kLinksTo, anchor);
        if (i > 0)
            c.insertBlock(linked, chars);
        else
            c.setBlockFormat(linked);
        c.insertText(targets[i].text() + QStringLiteral("\t0"), chars);
        QTextBlockFormat target;
        target.setProperty(kAnchor, anchor);
        mergeBlock(doc, targets[i], target);
        entries.push_back({c.block(), targets[i]});
    }
}

// The lines that name the headings of the parts and sections lists.
std::vector<ListEntry> buildLists(QTextDocument& doc, double bodyPointSize, double width)
{
    std::vector<QTextBlock> sentinels;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text() == kPartsSentinel || b.text() == kContentsSentinel)
            sentinels.push_back(b);
    std::vector<ListEntry> entries;
    for (const QTextBlock& sentinel : sentinels) {
        const bool parts = sentinel.text() == kPartsSentinel;
        std::vector<QTextBlock> targets;
        for (QTextBlock b = sentinel.next(); b.isValid(); b = b.next()) {
            const int level = headingLevel(b);
            if (parts && level == 1)
                targets.push_back(b);
            if (!parts && level == 1)
                break;
            if (!parts && level == 2)
                targets.push_back(b);
        }
        fillList(doc, sentinel, targets, parts ? 13.0 : bodyPointSize, width, entries);
    }
    return entries;
}

struct BlockPages {
    int first = 0;  // the page of the first line
    double top = 0; // where the first line starts on its page
};

BlockPages pagesOf(const QTextDocument& doc, const QTextBlock& block)
{
    const double pageHeight = doc.pageSize().height();
    double top = doc.documentLayout()->blockBoundingRect(block).top();
    // A line pushed over a page break keeps its block's position and moves only itself.
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0)
        top += layout->lineAt(0).y();
    BlockPages p;
    p.first = int(std::floor(top / pageHeight + 1e-6));
    p.top = top - p.first * pageHeight;
    return p;
}

// Moves a heading, or a step whose picture went over to the next page, over with it. One change
// per round, since each moves everything after it.
void keepTogether(QTextDocument& doc)
{
    for (int round = 0; round < 500; ++round) {
        (void)doc.pageCount(); // lays the whole document out
        bool moved = false;
        for (QTextBlock b = doc.begin(); b.isValid() && !moved; b = b.next()) {
            if (!keepsWithNext(b))
                continue;
            // Neither split over two pages nor on another page than what follows.
            const BlockPages here = pagesOf(doc, b);
            const BlockPages next = pagesOf(doc, b.next());
            if (next.first <= here.first)
                continue;
            // The first block of the chain that must stay together goes to the next page.
            QTextBlock start = b;
            while (start.previous().isValid() && keepsWithNext(start.previous())
                   && pagesOf(doc, start.previous()).first == pagesOf(doc, start).first)
                start = start.previous();
            const BlockPages startPages = pagesOf(doc, start);
            if (startPages.top < 1.0 || start.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
                continue; // already at the top of a page: nothing better is possible
            QTextBlockFormat f;
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            mergeBlock(doc, start, f);
            moved = true;
        }
        if (!moved)
            return;
    }
}

// How far the block's lines reach down the document (its last line's foot).
double bottomOf(const QTextDocument& doc, const QTextBlock& block)
{
    const QRectF box = doc.documentLayout()->blockBoundingRect(block);
    double bottom = box.bottom();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        bottom = box.top() + last.y() + last.height();
    }
    return bottom + block.blockFormat().bottomMargin();
}

// A picture on a page of its own would leave the page before it with room to spare: the text
// after it (whole steps with their pictures, up to the next heading) moves up into that room, as
// a typesetter floats a figure, and the picture follows it.
bool floatOwnPage(QTextDocument& doc, const QTextBlock& picture)
{
    const double pageHeight = doc.pageSize().height();
    const QTextBlock before = picture.previous();
    if (!before.isValid())
        return false;
    const int page = pagesOf(doc, before).first;
    double room = (page + 1) * pageHeight - bottomOf(doc, before) - 2;
    QTextBlock last;
    for (QTextBlock b = picture.next(); b.isValid();) {
        // A heading, another such picture or a block that starts a page of its own stays below.
        if (headingLevel(b) > 0 || ownPage(b) || (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            break;
        // A step goes with the pictures it keeps with.
        QTextBlock end = b;
        while (keepsWithNext(end) && end.next().isValid())
            end = end.next();
        const double height = bottomOf(doc, end) - pagesOf(doc, b).top - pagesOf(doc, b).first * pageHeight
                              + b.blockFormat().topMargin();
        if (pagesOf(doc, end).first != pagesOf(doc, b).first || height > room)
            break;
        room -= height;
        last = end;
        b = end.next();
    }
    if (!last.isValid())
        return false;
    // Taken out with the break before it and put back after the last block that moves up.
    const QTextBlockFormat format = picture.blockFormat();
    const QTextCharFormat blockChars = picture.charFormat();
    QTextImageFormat image;
    for (auto it = picture.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            image = it.fragment().charFormat().toImageFormat();
    QTextCursor c(&doc);
    const int lastEnd = last.position() + last.length() - 1;
    c.setPosition(picture.position() - 1);
    c.setPosition(picture.position() + picture.length() - 1, QTextCursor::KeepAnchor);
    const int removed = c.selectionEnd() - c.selectionStart();
    c.removeSelectedText();
    c.setPosition(lastEnd - removed);
    c.insertBlock(format, blockChars);
    c.insertImage(image);
    return true;
}

void floatOwnPages(QTextDocument& doc)
{
    for (int round = 0; round < 50; ++round) {
        (void)doc.pageCount();
        bool moved = false;
        for (QTextBlock b = doc.begin(); b.isValid() && !moved; b = b.next())
            if (ownPage(b))
                moved = floatOwnPage(doc, b);
        if (!moved)
            break;
    }
    // What follows such a page starts the next one. (A break after the picture as well as one
    // before the next would leave a blank page between two such pictures.)
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (ownPage(b) && b.next().isValid()) {
            QTextBlockFormat f;
            f.setPageBreakPolicy(b.next().blockFormat().pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
            mergeBlock(doc, b.next(), f);
        }
    }
}

void fillPageNumbers(QTextDocument& doc, const std::vector<ListEntry>& entries)
{
    for (const ListEntry& e : entries) {
        const QString text = e.entry.text();
        const int tab = text.lastIndexOf(QLatin1Char('\t'));
        const QString page = QString::number(pageOf(doc, e.target) + 1);
        if (tab < 0 || text.mid(tab + 1) == page)
            continue;
        QTextCursor c(&doc);
        c.setPosition(e.entry.position() + tab + 1);
        c.setPosition(e.entry.position() + text.size(), QTextCursor::KeepAnchor);
        c.insertText(page);
    }
}

// Where a block's first line lies on its page, in points from the page's top left.
QRectF lineOnPage(const QTextDocument& doc, const QTextBlock& block, const PageGeometry& geometry, int& page)
{
    const BlockPages p = pagesOf(doc, block);
    page = p.first;
    const QRectF box = doc.documentLayout()->blockBoundingRect(block);
    double height = box.height();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0)
        height = layout->lineAt(0).height();
    constexpr double toPoints = 72.0 / 96.0;
    return {(geometry.margins.left() + box.left()) * toPoints, (geometry.margins.top() + p.top) * toPoints,
            box.width() * toPoints, height * toPoints};
}

} // namespace

PdfNavigation navigation(const QTextDocument& doc, const PageGeometry& geometry)
{
    (void)doc.pageCount();
    PdfNavigation nav;
    QHash<int, PdfPlace> anchors;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = headingLevel(b);
        if (level <= 0 || level > 2 || b == doc.begin())
            continue; // the cover's title is where the file opens anyway
        int page = 0;
        const QRectF line = lineOnPage(doc, b, geometry, page);
        // A little above the heading, so that a reader lands with it in view.
        const PdfPlace place{page, std::max(0.0, line.top() - 12)};
        nav.outline.push_back({b.text().trimmed(), level, place});
        if (b.blockFormat().hasProperty(kAnchor))
            anchors.insert(b.blockFormat().intProperty(kAnchor), place);
    }
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (ownPage(b))
            nav.turnedPages.push_back(pagesOf(doc, b).first);
        if (!b.blockFormat().hasProperty(kLinksTo))
            continue;
        const auto target = anchors.constFind(b.blockFormat().intProperty(kLinksTo));
        if (target == anchors.cend())
            continue;
        int page = 0;
        const QRectF line = lineOnPage(doc, b, geometry, page);
        nav.links.push_back({page, line, *target});
    }
    return nav;
}

QList<QRawFont> facesOf(const QTextDocument& doc)
{
    QList<QRawFont> faces;
    QSet<QString> seen;
    const auto add = [&](const QFont& font) {
        const QString key = font.key();
        if (seen.contains(key))
            return;
        seen.insert(key);
        faces.append(QRawFont::fromFont(font));
    };
    add(doc.defaultFont());
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            add(it.fragment().charFormat().font().resolve(doc.defaultFont()));
    return faces;
}

int pageOf(const QTextDocument& doc, const QTextBlock& block)
{
    (void)doc.pageCount();
    return pagesOf(doc, block).first;
}

QString buildGuide(QTextDocument& doc, const QString& markdown, const QDir& pictureDir, const PageGeometry& geometry,
                   QStringList* missing)
{
    const QSizeF area = geometry.textArea();
    doc.setDefaultFont(bodyFont(geometry.bodyPointSize));
    doc.setDocumentMargin(0);
    doc.setIndentWidth(26);
    doc.setPageSize(area);
    doc.setMarkdown(withSentinels(markdown), QTextDocument::MarkdownDialectGitHub);

    bool first = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (headingLevel(b) > 0) {
            styleHeading(doc, b, first);
        } else if (isPictureBlock(b)) {
            if (QString error = fitPictures(doc, b, pictureDir, area, missing); !error.isEmpty())
                return error;
        } else {
            QTextBlockFormat f;
            f.setLineHeight(135, QTextBlockFormat::ProportionalHeight);
            f.setBottomMargin(b.textList() ? 3 : 7);
            mergeBlock(doc, b, f);
            restyleText(doc, b, [](QTextCharFormat& chars) { chars.setForeground(kTextColour); });
        }
        first = false;
    }
    styleTables(doc.rootFrame());
    const std::vector<ListEntry> entries = buildLists(doc, geometry.bodyPointSize, area.width());
    keepTogether(doc);
    floatOwnPages(doc);
    keepTogether(doc);
    fillPageNumbers(doc, entries);
    keepTogether(doc);
    fillPageNumbers(doc, entries);
    return {};
}

void paintPages(QTextDocument& doc, QPagedPaintDevice& device, const PageGeometry& geometry)
{
    const QSizeF area = geometry.textArea();
    const double scale = device.logicalDpiX() / 96.0;
    const int pages = doc.pageCount();
    QFont footer = doc.defaultFont();
    footer.setPixelSize(14); // 10.5 pt
    QPainter p(&device);
    // Screen pictures keep every pixel: a JPEG of them would blur the texts they show.
    p.setRenderHint(QPainter::LosslessImageRendering);
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        p.save();
        p.scale(scale, scale);
        p.save();
        p.translate(geometry.margins.left(), geometry.margins.top() - page * area.height());
        QAbstractTextDocumentLayout::PaintContext context;
        // A line pushed to the next page starts right on this page's lower edge: a pixel short of
        // it, so that its first row does not show here too.
        context.clip = QRectF(0, page * area.height(), area.width(), area.height() - 1);
        context.palette.setColor(QPalette::Text, kTextColour);
        p.setClipRect(context.clip);
        layout->draw(&p, context);
        p.restore();
        p.setFont(footer);
        p.setPen(QColor(0x6C, 0x75, 0x7D));
        const QRectF foot(0, geometry.page.height() - geometry.margins.bottom() + 20, geometry.page.width(), 24);
        p.drawText(foot, Qt::AlignHCenter | Qt::AlignTop, QString::number(page + 1));
        p.restore();
    }
}

QString writePdf(QTextDocument& doc, const PageGeometry& geometry, const QString& title, QByteArray& pdf)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quorvane"));
        writer.setResolution(96);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        paintPages(doc, writer, geometry);
    }
    pdf = buffer.data();
    return finishPdf(pdf, navigation(doc, geometry), facesOf(doc));
}

} // namespace guide
