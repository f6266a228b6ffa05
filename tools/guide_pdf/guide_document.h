#pragma once
#include <QDir>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

#include "guide_pdf/pdf_finish.h"

class QPagedPaintDevice;

namespace guide {

// Lengths are pixels of 1/96 inch, the unit a QTextDocument lays out in. A picture is embedded at
// one picture pixel per such pixel, so a PDF viewer at 100 % shows it pixel for pixel; only a
// picture wider than the text column is narrowed to it.
struct PageGeometry {
    QSizeF page{793.7, 1122.5};                  // A4
    QMarginsF margins{64.0, 60.0, 64.0, 68.0};   // about 17 mm at the sides, room for the page number below
    double bodyPointSize = 10.5;

    QSizeF textArea() const
    {
        return {page.width() - margins.left() - margins.right(), page.height() - margins.top() - margins.bottom()};
    }
};

// Placeholders a guide's Markdown may hold, each on a line of its own:
//   <!-- parts -->     a list of the document's parts (its "#" headings) with their pages
//   <!-- contents -->  a list of the sections ("##" headings) of the part it stands in, with pages
inline constexpr char kPartsMarker[] = "<!-- parts -->";
inline constexpr char kContentsMarker[] = "<!-- contents -->";

// Lays the guide out in pages: styles the headings, text and tables, loads every picture named in
// the Markdown from `pictureDir`, starts every part and section on a new page, keeps a heading or
// a step with what follows it, and fills in the page numbers of the lists above. Gives "" or the
// reason it could not. A picture that cannot be read fails it, unless `missing` is given: then a
// grey box naming the file stands in its place and the file is added to `missing` (the pictures
// come from the tour, which needs a build first; the tests hold the shipped guide to complete).
QString buildGuide(QTextDocument& doc, const QString& markdown, const QDir& pictureDir, const PageGeometry& geometry,
                   QStringList* missing = nullptr);

// The page (0-based) on which the block's first line lies, once `doc` is laid out in pages.
int pageOf(const QTextDocument& doc, const QTextBlock& block);

// The outline (parts and sections) and the links of the lists' lines to their headings, in the
// points of the pages paintPages draws.
PdfNavigation navigation(const QTextDocument& doc, const PageGeometry& geometry);

// Every face the document's text is drawn in.
QList<QRawFont> facesOf(const QTextDocument& doc);

// Draws every page of `doc` onto `device` (a PDF writer) with the page number at the bottom.
void paintPages(QTextDocument& doc, QPagedPaintDevice& device, const PageGeometry& geometry);

// The whole PDF of a laid-out guide: its pages (A4), then its outline, links and text layer
// (finishPdf). Gives "" or why the PDF could not be finished.
QString writePdf(QTextDocument& doc, const PageGeometry& geometry, const QString& title, QByteArray& pdf);

} // namespace guide
