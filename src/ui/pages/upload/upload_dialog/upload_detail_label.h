#pragma once
#include <QWidget>

namespace ui {

// The dialog's detail line: centred, wrapped at word boundaries or, where a run of text has none
// (a panel name followed by its address and the step), anywhere, so nothing is cut off.
class UploadDetailLabel : public QWidget {
public:
    explicit UploadDetailLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace ui
