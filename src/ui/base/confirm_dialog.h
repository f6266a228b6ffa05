#pragma once
#include "core/framework/ui_services.h"
#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

namespace ui {

// The content of a confirm dialog: title, text and a row of buttons; a button closes the dialog
// with its index. Its texts follow a switch of the window's language while it is open.
class ConfirmDialogContent : public QWidget {
    Q_OBJECT
public:
    ConfirmDialogContent(const framework::ConfirmRequest& request, framework::DialogCloser& closer,
                         double scaledWidth, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The request's texts in the present language; each button wide enough for its text.
    void showTexts();

    framework::ConfirmRequest m_request;
    double m_unit = 1.0;
    QLabel* m_title = nullptr;
    QLabel* m_content = nullptr;
    QList<QPushButton*> m_buttons;
};

} // namespace ui
