#pragma once
#include <QLayout>
#include <QList>

namespace ui {

// Lays its widgets out left to right at their own sizes, `spacing` apart, and goes on in a new
// line, `spacing` below, where the width runs out: a row of buttons that keeps its buttons' sizes
// and never lets one lie over another, however narrow the window. Hidden widgets take no room.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent, int spacing);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // Every widget on one line.
    QSize sizeHint() const override;
    // The widest widget alone on its line.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the widgets in `rect` (when `apply`) and gives the height they take.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
};

} // namespace ui
