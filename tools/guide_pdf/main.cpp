// Turns the user guide, written in Markdown with pictures beside it, into the PDF that the
// application ships. Usage: qv_guide_pdf INPUT.md OUTPUT.pdf
// The pictures are read relative to INPUT.md's folder; nothing here needs a display.
#include "guide_pdf/guide_document.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // a build machine has no display
    // The layout's unit is 1/96 inch whatever the machine's screen says, so every build lays the
    // guide out alike.
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: qv_guide_pdf INPUT.md OUTPUT.pdf\n");
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qv_guide_pdf: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString markdown = QString::fromUtf8(in.readAll());

    const guide::PageGeometry geometry;
    QTextDocument doc;
    QStringList missing;
    const QString error = guide::buildGuide(doc, markdown, QFileInfo(args.at(1)).absoluteDir(), geometry, &missing);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "qv_guide_pdf: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString& name : missing)
        std::fprintf(stderr, "qv_guide_pdf: warning: no picture %s (scripts/guide_pictures.sh takes them)\n",
                     qPrintable(name));

    QByteArray bytes;
    if (const QString finish = guide::writePdf(doc, geometry, QStringLiteral("Quorvane 用户手册 / User Guide"), bytes);
        !finish.isEmpty()) {
        std::fprintf(stderr, "qv_guide_pdf: the PDF written cannot be finished: %s\n", qPrintable(finish));
        return 1;
    }
    // Written beside the target first, so a failed run never leaves half a guide behind.
    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "qv_guide_pdf: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    std::printf("qv_guide_pdf: %d pages, %lld bytes\n", doc.pageCount(), static_cast<long long>(bytes.size()));
    return 0;
}
