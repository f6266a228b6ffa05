#pragma once
#include <QByteArray>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <vector>

// What the PDF writer leaves out of the guide, added by rewriting the file it wrote through qpdf
// (the pages' drawing, fonts and pictures are copied as written): the outline a reader navigates
// by, the links of the contents lists, and a text layer that gives each glyph its real character.
namespace guide {

// A place in the document: a page (0-based) and a height on it, in points from the page's top.
struct PdfPlace {
    int page = 0;
    double top = 0;
};

struct OutlineItem {
    QString title;
    int level = 1; // 1 = a part, 2 = a section, ...
    PdfPlace target;
};

struct PdfLink {
    int page = 0;
    QRectF area; // points, from the page's top left
    PdfPlace target;
};

struct PdfNavigation {
    std::vector<OutlineItem> outline;
    std::vector<PdfLink> links;
    std::vector<int> turnedPages; // shown turned a quarter clockwise (a wide picture lies on them)
};

// Adds the outline (shown when the file opens), the links and corrected character maps to `pdf`,
// a file as Qt's PDF writer writes it; places are taken on each page's own MediaBox. A font's character map names, for a glyph shared by a
// common character and a look-alike (a Kangxi radical, a compatibility ideograph, a tab for the
// space), the look-alike when it comes first in the code table: such glyphs get the common
// character of the face in `faces` the font was made from. Gives "" or what it could not read.
QString finishPdf(QByteArray& pdf, const PdfNavigation& navigation, const QList<QRawFont>& faces);

// The PostScript name a PDF names the face by (without a subset's prefix).
QString postScriptName(const QRawFont& face);

} // namespace guide
