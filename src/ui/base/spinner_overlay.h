#pragma once
#include "ui/base/modal_overlay.h"
#include <QVariantAnimation>

namespace ui {

// The modal spinner: dims the window and turns a blue circular indicator in its centre, with a
// line under it that says how far the wait has got, when the waiting code says so. The user
// cannot dismiss it; only hideLoading closes it.
class SpinnerOverlay : public ModalOverlay {
    Q_OBJECT
public:
    explicit SpinnerOverlay(QWidget* host);

    // The line under the indicator, as shown; "" for none.
    void setText(const QString& text);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation m_turn;
    QString m_text;
};

} // namespace ui
