/*
 * Builds the notice shown while a host learns an infrared code and turns the outcome into the
 * dialog's close value. The constructor creates the logic, lays out the widgets and only then
 * starts run(), a coroutine that waits for the logic's irLearn(). A learned code, a failure, the
 * close icon, Cancel, Escape and the hiding of the window all lead to finish(), which closes the
 * dialog once. The function at the end wraps the construction in a builder, to be called with the
 * closer when the dialog is made.
 */
#include "ui/pages/command/ir_learn/ir_learn_state_dialog/ir_learn_state_dialog.h"

#include "core/i18n/language_text.h"
#include "ui/pages/command/ir_learn/ir_learn_state_dialog/ir_learn_result.h"
#include "ui/shared/style/global_theme_mixin.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/dialog_title_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// The body's frame: a 1-unit border in the title bar's colour around the dark panel.
class NoticeBody : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The whole area is filled with the border colour, then the panel is painted one pixel in from
    // the left, right and bottom. The top has no inset because the title bar of the same colour
    // sits directly above.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(DialogTitleBar::kColor));
        p.fillRect(rect().adjusted(1, 0, -1, -1), QColor::fromRgba(0xFF1D2126));
    }
};

} // namespace

// The closer is kept by reference, so it must outlive the dialog.
IrLearnStateDialog::IrLearnStateDialog(framework::WindowContext& context, model::ControllerInfo hostInfo,
                                       framework::DialogCloser& closer, int pollPauseMs, QWidget* parent)
    : BaseViewState(context, parent), m_closer(closer)
{
    setObjectName(QStringLiteral("irLearnStateDialog"));
    m_logic = initState<IrLearnStateLogic>(framework::tags::kIrLearnStateDialogState, [&hostInfo] {
        return std::make_shared<IrLearnStateLogic>(hostInfo);
    });
    // Set before run() starts, so that the first pause between checks already uses it.
    if (m_logic)
        m_logic->value().pollPauseMs = pollPauseMs;

    const double u = scale().widthFactor();
    // Both theme factors are the width factor, the same one that scales the sizes here: at 1.5 the
    // 312 units of width become 468 pixels.
    const GlobalThemeMixin theme([u] { return ThemeScale{u, u}; });
    setFixedWidth(qRound(312 * u));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new DialogTitleBar(i18n::tr(QStringLiteral("ir_learn_upload_dialog_title")), [this] { cancel(); }, u));

    auto* body = new NoticeBody;
    body->setFixedHeight(qRound(182 * u));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(qRound(20 * u), qRound(20 * u), qRound(20 * u), qRound(20 * u));
    column->setSpacing(qRound(10 * u));

    auto* headRow = new QHBoxLayout;
    headRow->setSpacing(qRound(8 * u));
    const int side = qRound(20 * u);
    // Drawn for the screen the notice shows on: it is made before it has a window.
    auto* icon = assetImageLabel(QStringLiteral("assets/images/icon_info_normal.png"), QSize(side, side));
    icon->setObjectName(QStringLiteral("irLearnStateIcon"));
    headRow->addWidget(icon);
    auto* heading = new QLabel(i18n::tr(QStringLiteral("command_page_title_10")));
    heading->setObjectName(QStringLiteral("irLearnStateHeading"));
    theme.ts16NWhite().applyTo(heading);
    headRow->addWidget(heading, 1);
    column->addLayout(headRow);

    auto* text = new QLabel(i18n::tr(QStringLiteral("ir_learn_upload_dialog_content")));
    text->setObjectName(QStringLiteral("irLearnStateText"));
    text->setWordWrap(true);
    theme.ts14NADB4BA().applyTo(text);
    column->addWidget(text, 1);

    auto* cancelButton = new QPushButton(i18n::tr(QStringLiteral("main_project_open_cancel")));
    cancelButton->setObjectName(QStringLiteral("irLearnStateCancel"));
    cancelButton->setFixedSize(qRound(80 * u), qRound(30 * u));
    cancelButton->setCursor(Qt::PointingHandCursor);
    cancelButton->setStyleSheet(QStringLiteral("QPushButton{color:white;background:transparent;border:1px solid #5B5F69;"
                                               "border-radius:2px;font-size:%1px;}"
                                               "QPushButton:hover{border-color:#7460EE;}")
                                    .arg(qRound(14 * u)));
    // The notice opens on its one button; Escape is the same Cancel.
    cancelButton->setDefault(true);
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    // The closer keeps this handler and can outlive the widget, so the handler holds a guarded
    // pointer and does nothing once the dialog is gone.
    QPointer<IrLearnStateDialog> self(this);
    m_closer.setDismissHandler([self] {
        if (self)
            self->cancel();
    });
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cancelButton);
    column->addLayout(buttonRow);
    layout->addWidget(body);

    // Last on purpose: the coroutine runs at once up to its first real wait, so the logic and its
    // pause must be ready. The task is dropped and the coroutine carries on by itself.
    run();
}

// Cancels the logic directly and leaves the closer alone. The loop may still hold the logic
// through its own shared pointer; the cleared flag makes it stop.
IrLearnStateDialog::~IrLearnStateDialog()
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    if (m_logic)
        m_logic->cancel();
}

QCoro::Task<> IrLearnStateDialog::run()
{
    if (!m_logic)
        co_return;
    QPointer<IrLearnStateDialog> self(this);
    auto logic = m_logic; // the loop's logic lives as long as the loop
    const auto data = co_await logic->irLearn();
    // The dialog may have been deleted during the wait, so `self` is tested before any member is
    // used. A cleared flag means cancel() came first and closes the dialog itself.
    if (!self || !logic->value().learning)
        co_return;
    // With the flag cleared, the destructor's later cancel() returns early instead of stopping
    // requests after learning has ended.
    logic->value().learning = false;
    // An invalid QVariant stands for "no code", whether the request failed or the host finished
    // without one.
    finish(data ? QVariant::fromValue(*data) : QVariant());
}

// The logic is cancelled first: if ending the request resumes run() right away, run() finds the
// flag cleared and returns without closing.
void IrLearnStateDialog::cancel()
{
    if (m_logic)
        m_logic->cancel();
    finish(QVariant());
}

void IrLearnStateDialog::finish(const QVariant& result)
{
    if (m_finished)
        return;
    // Set before close(), so that a cancel() set off by the closing itself, for example through
    // the window's Hide event, does not close a second time.
    m_finished = true;
    m_closer.close(result);
}

// The window is known only once the dialog is shown, so the filter is installed here and moves
// along if a later show finds another window. A dialog that is its own window is not watched.
void IrLearnStateDialog::showEvent(QShowEvent* event)
{
    BaseViewState::showEvent(event);
    // Closing the command window hides it; learning must not go on in a hidden window.
    if (QWidget* w = window(); w && w != this && w != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = w;
        w->installEventFilter(this);
    }
}

// The Hide event is only observed; it still goes on to the base class and the window.
bool IrLearnStateDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Hide)
        cancel();
    return BaseViewState::eventFilter(watched, event);
}

framework::DialogContentBuilder irLearnStateDialog(QPointer<framework::WindowContext> window,
                                                   model::ControllerInfo hostInfo, int pollPauseMs)
{
    // The builder may run later than this call, so it owns a copy of the record and holds the
    // window by a guarded pointer. If the window has gone by then, it closes the dialog without a
    // value and returns no widget.
    return [window, info = std::move(hostInfo), pollPauseMs](framework::DialogCloser& closer) -> QWidget* {
        if (!window) {
            closer.close();
            return nullptr;
        }
        return new IrLearnStateDialog(*window, info, closer, pollPauseMs);
    };
}

} // namespace ui
