// Turns the user guide, written in Markdown, into the PDF that the application ships.
// Usage: qv_guide_pdf INPUT.md OUTPUT.pdf
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // a build machine has no display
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

    QTextDocument doc;
    QFont font;
    // A face with Chinese glyphs when the machine has one; otherwise the fallback finds one.
    for (const QString& family : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")}) {
        if (QFontDatabase::hasFamily(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setMarkdown(markdown);

    // Written beside the target first, so a failed run never leaves half a guide behind.
    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "qv_guide_pdf: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    {
        QPdfWriter writer(&out);
        writer.setTitle(QStringLiteral("Quorvane 用户手册 / User Guide"));
        writer.setCreator(QStringLiteral("Quorvane"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                         QPageLayout::Millimeter));
        doc.print(&writer);
    }
    if (!out.commit()) {
        std::fprintf(stderr, "qv_guide_pdf: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
