/*
 * Lays out and paints a short list of text parts, joined on a line where they fit. Measuring and
 * painting both go through linesFor and the same wrapping option, so the height asked of the
 * layout matches the text drawn; a change to one side alone would cut lines or leave gaps.
 */
#include "ui/pages/upload/upload_dialog/upload_detail_label.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

namespace ui {

namespace {
QTextOption wrapping()
{
    QTextOption option(Qt::AlignHCenter | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}
} // namespace

UploadDetailLabel::UploadDetailLabel(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void UploadDetailLabel::setParts(const QStringList& parts)
{
    if (parts == m_parts)
        return;
    m_parts = parts;
    setAccessibleName(parts.join(QLatin1Char(' '))); // drawn by hand
    updateGeometry();
    update();
}

QString UploadDetailLabel::linesFor(int width) const
{
    const QFontMetricsF fm(font());
    QStringList lines;
    for (const QString& part : m_parts) {
        // At a width of 210, parts of 120 and 60 with a space of 4 make 184 and share a line; 160
        // and 60 make 224 and split. An exact fit also splits, as the test is strict.
        if (!lines.isEmpty() && fm.horizontalAdvance(lines.back() + QLatin1Char(' ') + part) < width)
            lines.back() += QLatin1Char(' ') + part;
        else
            lines << part;
    }
    return lines.join(QChar::LineSeparator);
}

int UploadDetailLabel::heightForWidth(int width) const
{
    QTextLayout layout(linesFor(width), font());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    // Rounded up, since 33.2 cut to 33 would clip the last line.
    return qCeil(height);
}

QSize UploadDetailLabel::sizeHint() const
{
    // A fixed width also sets the maximum, so it is used here; an unlimited label assumes 210.
    const int w = maximumWidth() < QWIDGETSIZE_MAX ? maximumWidth() : 210;
    return {w, heightForWidth(w)};
}

void UploadDetailLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(QRectF(rect()), linesFor(width()), wrapping());
}

} // namespace ui
