#pragma once
#include "ui/shared/style/global_theme_mixin.h"
#include <QAbstractButton>

namespace ui {

// A text button drawn as a box decoration (the filled and the outlined buttons of the home and
// create-project windows): the text centred in its style, a hand cursor, a slight lightening
// while hovered and pressed. The text is a text key (or plain text) and follows the window's
// language.
class DecoratedTextButton : public QAbstractButton {
    Q_OBJECT
public:
    DecoratedTextButton(QString textKey, BoxDecoration decoration, TextStyle style, QSize size,
                        QWidget* parent = nullptr);

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_key;
    BoxDecoration m_decoration;
    TextStyle m_style;
    QSize m_size;
    bool m_hovered = false;
};

} // namespace ui
