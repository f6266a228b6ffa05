#pragma once
#include <QStringList>
#include <QWidget>

namespace ui {

// The dialog's detail line: its parts (the panel, the step) centred on one line, a space between
// them, where they fit; otherwise each part starts a line of its own, so a word is never broken
// in two ("正在上传" stays whole). Only a part wider than the whole label wraps inside, at word
// boundaries or, where a run of text has none, anywhere, so nothing is cut off.
class UploadDetailLabel : public QWidget {
public:
    explicit UploadDetailLabel(QWidget* parent = nullptr);

    void setParts(const QStringList& parts);
    // The parts on one line, as a wide label shows them.
    QString text() const { return m_parts.join(QLatin1Char(' ')); }
    // The text as laid into lines for `width` (lines separated by U+2028).
    QString linesFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_parts;
};

} // namespace ui
