#pragma once
#include <QString>
#include <QWidget>

namespace ui {

struct TextStyle;

// One line of text cut with an ellipsis when it is wider than the label's contents (its
// contents margins keep neighbouring texts apart).
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    // How much room the label asks of its layout.
    enum class Width {
        text, // its whole text; it is cut only where the layout gives less
        fill, // none: it takes what the layout gives it and cuts its text to that
    };
    // When the whole text is the label's tool tip.
    enum class ToolTip {
        whenCut, // only while the text is cut
        always,
    };

    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setColor(QColor color);
    void setPixelSize(int px);
    // The style's font and colour.
    void setTextStyle(const TextStyle& style);
    void setAlignment(Qt::Alignment alignment);
    void setWidthMode(Width mode);
    void setToolTipMode(ToolTip mode);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color = Qt::white;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Width m_width = Width::text;
    ToolTip m_toolTip = ToolTip::whenCut;
};

} // namespace ui
