/*
 * Gives one window its toasts, dialogs, spinners and file choosers as widgets on the host that the
 * navigator supplies. showCustomDialog and confirm both run through runDialog, which builds the
 * content into a ModalOverlay and suspends until the overlay reports a result. The file and folder
 * choosers start a platform task and await it. Text translated here uses a ScopedLanguage taken
 * from the window's context. That context is held weakly, so its uses have a fallback for when it
 * is gone.
 */
#include "ui/base/widget_ui_services.h"
#include "core/framework/window_context.h"
#include "core/i18n/language_state.h"
#include "core/i18n/language_text.h"
#include "core/storage/storage_path.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/system_opener.h"
#include "ui/base/confirm_dialog.h"
#include "ui/base/dark_theme.h"
#include "ui/base/modal_overlay.h"
#include "ui/base/spinner_overlay.h"
#include <QDebug>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

#include "ui/shared/widgets/toast.h"

namespace ui {

namespace {

// Carries a dialog's result to the waiting coroutine. It lives in the coroutine's frame: the
// queued resumption must not depend on the overlay, which may go with its window first.
class DialogResult : public QObject {
    Q_OBJECT
public:
    explicit DialogResult(ModalOverlay* overlay)
    {
        // Chained signal to signal, so nothing is stored: a result emitted before someone awaits
        // done is lost. This is why runDialog asks isFinished before it waits.
        connect(overlay, &ModalOverlay::finished, this, &DialogResult::done);
    }
signals:
    void done(const QVariant& result);
};

} // namespace

// The navigator is kept as a plain reference and must outlive this object, while the context may
// go first.
WidgetUiServices::WidgetUiServices(framework::WindowContext& context, NavigatorProvider& navigator)
    : m_context(&context), m_navigator(navigator)
{
}

// Null while the window has no navigator host yet, so callers check it or choose a fallback.
QWidget* WidgetUiServices::host() const { return m_navigator.navigatorContext(); }

void WidgetUiServices::showToast(const QString& message, framework::ToastSeverity severity)
{
    QWidget* h = host();
    if (!h) {
        qWarning() << "toast before the window is built:" << message;
        return;
    }
    // The toast only tells success from the rest: any severity other than Success is passed as
    // false. Without a context the default timing applies.
    showToastOn(h, message, severity == framework::ToastSeverity::Success,
                m_context ? m_context->toastTiming() : framework::ToastTiming{});
}

QCoro::Task<QVariant> WidgetUiServices::showCustomDialog(framework::DialogContentBuilder builder,
                                                         framework::CustomDialogOptions options)
{
    co_return co_await runDialog(std::move(builder), options.dismissible);
}

// Yields an invalid QVariant when there is no host, no builder, or the dialog was already finished
// once its content was set. Callers therefore treat an invalid result as "nothing chosen".
QCoro::Task<QVariant> WidgetUiServices::runDialog(framework::DialogContentBuilder builder, bool dismissible)
{
    QWidget* h = host();
    if (!h || !builder)
        co_return QVariant();
    QPointer<ModalOverlay> overlay = new ModalOverlay(h, dismissible);
    DialogResult relay(overlay);
    // The content sits in a dark frame of its own, so its controls follow the dark theme.
    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("dialogFrame"));
    applyDarkTheme(frame);
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    {
        // The scope closes with this block, before the co_await below. Held across the suspension,
        // it would leave this window's language in force for other code that runs while the dialog
        // is open.
        i18n::ScopedLanguage scope(m_context ? m_context->language() : nullptr);
        // The builder receives the overlay as its closer, so it can end the dialog while it is
        // still building the content.
        if (QWidget* content = builder(*overlay)) {
            layout->addWidget(content);
            // The keys (Escape among them) go to the content first.
            frame->setFocusProxy(content);
        }
    }
    overlay->setContent(frame);
    if (overlay->isFinished()) // the builder closed it at once
        co_return QVariant();
    // The frame of this coroutine keeps the relay alive until the signal arrives, so the overlay
    // is not touched after this point.
    const QVariant result = co_await qCoro(&relay, &DialogResult::done);
    co_return result;
}

QCoro::Task<int> WidgetUiServices::confirm(framework::ConfirmRequest request)
{
    // The requested width goes through the window's scale. A width of zero or less, or a missing
    // context, passes 0 on to the content.
    const double width = request.width > 0 && m_context ? m_context->scale().w(request.width) : 0;
    const bool dismissible = request.dismissible;
    // A named builder: GCC destroys a temporary made inside a co_await expression twice.
    framework::DialogContentBuilder builder = [request, width](framework::DialogCloser& closer) -> QWidget* {
        // Request and width are captured by value, since the builder is moved into runDialog and
        // must not point back at locals here.
        return new ConfirmDialogContent(request, closer, width);
    };
    const QVariant choice = co_await runDialog(std::move(builder), dismissible);
    // The validity test keeps a dismissed dialog apart from choice 0: toInt on an invalid QVariant
    // would also give 0.
    co_return choice.isValid() ? choice.toInt() : framework::kDialogDismissed;
}

void WidgetUiServices::showLoading(QObject* over, std::function<void(QObject*)> built)
{
    QWidget* target = nullptr;
    // A widget of this window gets the spinner over the whole navigator host, not just over
    // itself; a widget of another window gets it over that top-level window. Null, or an object
    // that is no widget, leaves target empty and falls through to the host.
    if (auto w = qobject_cast<QWidget*>(over))
        target = w->window() == (host() ? host()->window() : nullptr) ? host() : w->window();
    if (!target)
        target = host();
    if (!target) {
        qWarning() << "spinner before the window is built";
        return;
    }
    auto* spinner = new SpinnerOverlay(target);
    // The callback is how the caller gets the spinner, to pass it later to setLoadingText and
    // closeLoading.
    if (built)
        built(spinner);
}

void WidgetUiServices::closeLoading(QObject* spinner)
{
    // The cast turns null or an object of another type into a no-op. It reads the object, though,
    // so the pointer must still refer to a living one.
    if (auto* s = qobject_cast<SpinnerOverlay*>(spinner))
        s->close();
}

void WidgetUiServices::setLoadingText(QObject* spinner, const QString& text)
{
    auto* s = qobject_cast<SpinnerOverlay*>(spinner);
    if (!s)
        return;
    i18n::ScopedLanguage scope(m_context ? m_context->language() : nullptr);
    s->setText(i18n::LanguageText::translate(text));
}

// Translates into whatever language is current at the call, so openFile calls it inside its own
// language scope.
QString fileDialogFilterName(const framework::OpenFileRequest& request)
{
    platform::FileFilterKind kind = platform::FileFilterKind::ByExtension;
    QString key = QStringLiteral("file_dialog_filter_files");
    if (request.kind == framework::FileKind::Image) {
        kind = platform::FileFilterKind::Image;
        key = QStringLiteral("file_dialog_filter_images");
    } else if (request.kind == framework::FileKind::Video) {
        kind = platform::FileFilterKind::Video;
        key = QStringLiteral("file_dialog_filter_videos");
    }
    return i18n::LanguageText::translate(
        i18n::LanguageText::message(key, {platform::fileDialogPatterns(kind, request.extensions)}));
}

QCoro::Task<QString> WidgetUiServices::openFile(framework::OpenFileRequest request)
{
    // The same choice of kind as in fileDialogFilterName. Change both together, or the label will
    // name other patterns than the dialog is asked to filter by.
    platform::FileFilterKind kind = platform::FileFilterKind::ByExtension;
    if (request.kind == framework::FileKind::Image)
        kind = platform::FileFilterKind::Image;
    else if (request.kind == framework::FileKind::Video)
        kind = platform::FileFilterKind::Video;
    QWidget* parent = host() ? host()->window() : nullptr;
    // Logics hand folders in the stored form (joined with "\"); the dialog needs this machine's.
    const QString initial = storage::StoragePath::toFileSystem(request.initialFolder);
    // The dialog is built in the window's language, its own words and ours alike; the task runs
    // up to its first wait before the call returns, so the scope covers the build.
    QCoro::Task<QString> choosing = [&] {
        // The scope ends when the lambda returns its task, so the language is not held while the
        // user is choosing.
        i18n::ScopedLanguage scope(m_context ? m_context->language() : nullptr);
        return platform::openFileDialog(parent, kind, request.extensions, fileDialogFilterName(request), initial,
                                        i18n::LanguageText::translate(request.title));
    }();
    co_return co_await std::move(choosing);
}

QCoro::Task<QString> WidgetUiServices::chooseFolder(QString title, QString initialFolder)
{
    QWidget* parent = host() ? host()->window() : nullptr;
    const QString initial = storage::StoragePath::toFileSystem(initialFolder);
    // Built as in openFile: the task starts under the window's language and is awaited after the
    // scope has closed.
    QCoro::Task<QString> choosing = [&] {
        i18n::ScopedLanguage scope(m_context ? m_context->language() : nullptr);
        return platform::chooseFolderDialog(parent, i18n::LanguageText::translate(title), initial);
    }();
    co_return co_await std::move(choosing);
}

QCoro::Task<bool> WidgetUiServices::openWithSystem(QString localPath)
{
    // This is no coroutine itself: it hands the platform's task straight to the caller.
    return platform::openWithSystem(std::move(localPath));
}

} // namespace ui

#include "widget_ui_services.moc"
