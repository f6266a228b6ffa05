#include "ui/pages/upload/upload_dialog/upload_detail_label.h"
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

void UploadDetailLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

int UploadDetailLabel::heightForWidth(int width) const
{
    QTextLayout layout(m_text, font());
    layout.setTextOption(wrapping());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return qCeil(height);
}

QSize UploadDetailLabel::sizeHint() const
{
    const int w = maximumWidth() < QWIDGETSIZE_MAX ? maximumWidth() : 210;
    return {w, heightForWidth(w)};
}

void UploadDetailLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(QRectF(rect()), m_text, wrapping());
}

} // namespace ui
