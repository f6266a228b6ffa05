#pragma once
#include "core/framework/ui_services.h"
#include <QWidget>

namespace ui {

// The content of a confirm dialog: title, text and a row of buttons; a button closes the dialog
// with its index.
class ConfirmDialogContent : public QWidget {
    Q_OBJECT
public:
    ConfirmDialogContent(const framework::ConfirmRequest& request, framework::DialogCloser& closer,
                         double scaledWidth, QWidget* parent = nullptr);
};

} // namespace ui
