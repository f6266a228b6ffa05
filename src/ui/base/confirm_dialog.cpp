#include "ui/base/confirm_dialog.h"
#include "core/i18n/language_text.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

ConfirmDialogContent::ConfirmDialogContent(const framework::ConfirmRequest& request, framework::DialogCloser& closer,
                                           double scaledWidth, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("confirmDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(16);
    if (!request.title.isEmpty()) {
        auto* title = new QLabel(i18n::LanguageText::translate(request.title), this);
        QFont f = title->font();
        f.setPointSizeF(f.pointSizeF() * 1.3);
        f.setBold(true);
        title->setFont(f);
        layout->addWidget(title);
    }
    if (!request.content.isEmpty()) {
        auto* content = new QLabel(i18n::LanguageText::translate(request.content), this);
        content->setWordWrap(true);
        layout->addWidget(content);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The keyboard starts on the button that goes ahead; a question without one starts on its
    // last button, which in every such question leaves things as they are.
    const int focused = request.primaryButton >= 0 ? request.primaryButton : int(request.buttons.size()) - 1;
    for (int i = 0; i < request.buttons.size(); ++i) {
        auto* button = new QPushButton(i18n::LanguageText::translate(request.buttons.at(i)), this);
        button->setObjectName(QStringLiteral("confirmButton%1").arg(i));
        if (i == request.primaryButton)
            button->setStyleSheet(QStringLiteral("QPushButton { background: #7460EE; color: white; border: none;"
                                                 " border-radius: 2px; padding: 6px 16px; }"));
        else
            button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: white;"
                                                 " border: 1px solid #8A8F98; border-radius: 2px; padding: 5px 15px; }"
                                                 "QPushButton:pressed { background: rgba(255,255,255,30); }"));
        // Enter runs it where it has the keyboard (the dialog's keys, ModalOverlay).
        button->setDefault(i == focused);
        connect(button, &QPushButton::clicked, this, [&closer, i] { closer.close(i); });
        row->addWidget(button);
    }
    layout->addLayout(row);
    if (scaledWidth > 0)
        setFixedWidth(qRound(scaledWidth));
    else
        setMinimumWidth(320);
    setAutoFillBackground(true);
}

} // namespace ui
