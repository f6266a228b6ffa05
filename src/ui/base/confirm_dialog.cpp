#include "ui/base/confirm_dialog.h"
#include "core/i18n/language_text.h"
#include "ui/shared/style/global_theme_mixin.h"
#include <QFontMetrics>
#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

ConfirmDialogContent::ConfirmDialogContent(const framework::ConfirmRequest& request, framework::DialogCloser& closer,
                                           double scaledWidth, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("confirmDialog"));
    // In the texts and buttons of the other dialogs: the title in 16, the text in 14 at its font's
    // own line height, buttons of 80 x 30 units.
    const double u = scaledWidth > 0 && request.width > 0 ? scaledWidth / request.width : 1.0;
    const GlobalThemeMixin theme([u] { return ThemeScale{u, u}; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(qRound(24 * u), qRound(20 * u), qRound(24 * u), qRound(20 * u));
    layout->setSpacing(qRound(16 * u));
    if (!request.title.isEmpty()) {
        auto* title = new QLabel(i18n::LanguageText::translate(request.title), this);
        title->setObjectName(QStringLiteral("confirmTitle"));
        theme.ts16NWhite().applyTo(title);
        layout->addWidget(title);
    }
    if (!request.content.isEmpty()) {
        auto* content = new QLabel(i18n::LanguageText::translate(request.content), this);
        content->setObjectName(QStringLiteral("confirmText"));
        content->setWordWrap(true);
        theme.ts14NADB4BA().applyTo(content);
        layout->addWidget(content);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(qRound(10 * u));
    row->addStretch(1);
    // The keyboard starts on the button that goes ahead; a question without one starts on its
    // last button, which in every such question leaves things as they are.
    const int focused = request.primaryButton >= 0 ? request.primaryButton : int(request.buttons.size()) - 1;
    for (int i = 0; i < request.buttons.size(); ++i) {
        auto* button = new QPushButton(i18n::LanguageText::translate(request.buttons.at(i)), this);
        button->setObjectName(QStringLiteral("confirmButton%1").arg(i));
        button->setStyleSheet(i == request.primaryButton ? filledButtonStyleSheet(theme) : outlinedButtonStyleSheet(theme));
        // Room beside a text longer than the button's least width.
        const int text = QFontMetrics(theme.ts14NWhite().font(button->font())).horizontalAdvance(button->text());
        button->setMinimumSize(std::max(qRound(80 * u), text + qRound(24 * u)), qRound(30 * u));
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
