#include "ui/base/confirm_dialog.h"
#include "core/i18n/language_text.h"
#include "ui/shared/style/global_theme_mixin.h"
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

ConfirmDialogContent::ConfirmDialogContent(const framework::ConfirmRequest& request, framework::DialogCloser& closer,
                                           double scaledWidth, QWidget* parent)
    : QWidget(parent), m_request(request)
{
    setObjectName(QStringLiteral("confirmDialog"));
    // In the texts and buttons of the other dialogs: the title in 16, the text in 14 at its font's
    // own line height, buttons of 80 x 30 units.
    const double u = scaledWidth > 0 && request.width > 0 ? scaledWidth / request.width : 1.0;
    m_unit = u;
    const GlobalThemeMixin theme([u] { return ThemeScale{u, u}; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(qRound(24 * u), qRound(20 * u), qRound(24 * u), qRound(20 * u));
    layout->setSpacing(qRound(16 * u));
    if (!request.title.isEmpty()) {
        m_title = new QLabel(this);
        m_title->setObjectName(QStringLiteral("confirmTitle"));
        theme.ts16NWhite().applyTo(m_title);
        layout->addWidget(m_title);
    }
    if (!request.content.isEmpty()) {
        m_content = new QLabel(this);
        m_content->setObjectName(QStringLiteral("confirmText"));
        m_content->setWordWrap(true);
        theme.ts14NADB4BA().applyTo(m_content);
        layout->addWidget(m_content);
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(qRound(10 * u));
    row->addStretch(1);
    // The keyboard starts on the button that goes ahead; a question without one starts on its
    // last button, which in every such question leaves things as they are.
    const int focused = request.primaryButton >= 0 ? request.primaryButton : int(request.buttons.size()) - 1;
    for (int i = 0; i < request.buttons.size(); ++i) {
        auto* button = new QPushButton(this);
        m_buttons << button;
        button->setObjectName(QStringLiteral("confirmButton%1").arg(i));
        button->setStyleSheet(i == request.primaryButton ? filledButtonStyleSheet(theme) : outlinedButtonStyleSheet(theme));
        // Enter runs it where it has the keyboard (the dialog's keys, ModalOverlay).
        button->setDefault(i == focused);
        connect(button, &QPushButton::clicked, this, [&closer, i] { closer.close(i); });
        row->addWidget(button);
    }
    layout->addLayout(row);
    showTexts();
    if (scaledWidth > 0)
        setFixedWidth(qRound(scaledWidth));
    else
        setMinimumWidth(320);
    setAutoFillBackground(true);
}

void ConfirmDialogContent::showTexts()
{
    if (m_title)
        m_title->setText(i18n::LanguageText::translate(m_request.title));
    if (m_content)
        m_content->setText(i18n::LanguageText::translate(m_request.content));
    const double u = m_unit;
    const GlobalThemeMixin theme([u] { return ThemeScale{u, u}; });
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton* button = m_buttons.at(i);
        button->setText(i18n::LanguageText::translate(m_request.buttons.at(i)));
        // Room beside a text longer than the button's least width.
        const int text = QFontMetrics(theme.ts14NWhite().font(button->font())).horizontalAdvance(button->text());
        button->setMinimumSize(std::max(qRound(80 * u), text + qRound(24 * u)), qRound(30 * u));
    }
}

void ConfirmDialogContent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        showTexts();
}

} // namespace ui
