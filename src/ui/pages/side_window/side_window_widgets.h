#pragma once
#include "ui/shared/style/global_theme_mixin.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace ui {

// A text button drawn as a box decoration with its text centred (Confirm, Cancel), framed in
// white while it holds the keyboard.
class SideWindowTextButton : public QAbstractButton {
    Q_OBJECT
public:
    SideWindowTextButton(const QString& text, BoxDecoration box, TextStyle style, QSize size, QWidget* parent);
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BoxDecoration m_box;
    TextStyle m_style;
    QSize m_size;
};

// A box that opens a menu of choices (the interaction window's three boxes, the border window's
// style box): a tap opens it, and so do the keys of a drop-down box while it has the keyboard.
// It is a Tab stop and wears the focus mark. The subclass paints it.
class SideWindowMenuBox : public QWidget {
    Q_OBJECT
public:
    SideWindowMenuBox(std::function<void()> onOpen, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onOpen;
};

// One line of text cut with an ellipsis when it does not fit.
class ElidedText : public QWidget {
    Q_OBJECT
public:
    ElidedText(const TextStyle& style, QWidget* parent);
    void setText(const QString& text);
    const QString& text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QString m_text;
};

// A text label in a style.
QLabel* sideWindowText(const QString& text, const TextStyle& style, QWidget* parent);

} // namespace ui
