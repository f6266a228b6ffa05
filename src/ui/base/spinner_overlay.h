#pragma once
#include "ui/base/modal_overlay.h"
#include <QVariantAnimation>

namespace ui {

// The modal spinner: dims the window and turns a blue circular indicator in its centre.
// The user cannot dismiss it; only hideLoading closes it.
class SpinnerOverlay : public ModalOverlay {
    Q_OBJECT
public:
    explicit SpinnerOverlay(QWidget* host);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation m_turn;
};

} // namespace ui
