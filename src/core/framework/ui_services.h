#pragma once
#include "core/framework/toast_timing.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <qcoro/qcorotask.h>

class QWidget; // only ever a pointer here: this library links no widgets

namespace framework {

// Only these two severities occur.
enum class ToastSeverity { Warning, Success };

// A confirm dialog. Texts are text keys or plain texts (a text that is no key shows unchanged).
struct ConfirmRequest {
    QString title;
    QString content;
    // Buttons from left to right; the choice is the index of the pressed one.
    QStringList buttons;
    // Width in the window's width units; 0 lets the dialog choose.
    double width = 0;
    // The button drawn filled in the accent colour (the one that goes ahead); -1 none.
    int primaryButton = -1;
    // False: left only through its buttons (neither a click beside it nor Escape closes it).
    bool dismissible = true;
};
// Choice of a confirm dialog dismissed without a button (a click outside, Escape).
constexpr int kDialogDismissed = -1;

// Handed to the content of a custom dialog so it can close the dialog with a result.
class DialogCloser {
public:
    virtual ~DialogCloser() = default;
    // Closes with the given value (an invalid QVariant reads as "no value").
    virtual void close(const QVariant& result = {}) = 0;
    // false: neither a click beside the dialog nor Escape closes it; only its content does.
    virtual void setDismissible(bool) {}
    // For content that must leave through its own close path (it has clean-up to run): a click
    // outside no longer closes the dialog, and Escape runs `onEscape` instead.
    virtual void setDismissHandler(std::function<void()> onEscape) { (void)onEscape; }
};

// Builds the widget content of a custom dialog. Runs inside the UI implementation only; the
// returned widget is re-parented into the dialog.
using DialogContentBuilder = std::function<QWidget*(DialogCloser& closer)>;

struct CustomDialogOptions {
    // False for a dialog that owns running work: only its own controls close it (no click
    // outside, no Escape), so its clean-up always runs.
    bool dismissible = true;
};

enum class FileKind { ByExtension, Image, Video };

struct OpenFileRequest {
    FileKind kind = FileKind::ByExtension;
    // Extensions without the dot ("qvnprj", "fcg"), used with FileKind::ByExtension.
    QStringList extensions;
    // "" for the dialog's own choice.
    QString initialFolder;
    QString title;
};

// How a logic reaches the user interface without widgets. One instance per window; qv_ui
// implements it with widgets on the window's navigator host, tests use a fake
// (tests/support/fake_ui_services.h). Every awaitable completes on the UI thread; after a
// co_await, the caller re-checks whatever may have gone meanwhile.
class UiServices {
public:
    virtual ~UiServices() = default;

    // An info bar at the bottom centre of the window, shown for the context's toast timing (1.5 s
    // by default); the caller does not wait for it.
    virtual void showToast(const QString& message, ToastSeverity severity = ToastSeverity::Warning) = 0;

    // Completes with the index of the pressed button, or kDialogDismissed.
    virtual QCoro::Task<int> confirm(ConfirmRequest request) = 0;

    // A modal dialog on the window's navigator host, content inside its own dark frame; unless
    // the options say otherwise, a click outside closes it without a result. Completes with the
    // closing value (invalid: none).
    virtual QCoro::Task<QVariant> showCustomDialog(DialogContentBuilder builder, CustomDialogOptions options = {}) = 0;

    // The modal spinner over `over` (a widget of the calling view; null: the whole window).
    // It cannot be dismissed by the user. `built` is called with the spinner object once it
    // exists, which may be later than the return; closeLoading() takes that object.
    virtual void showLoading(QObject* over, std::function<void(QObject* spinner)> built) = 0;
    virtual void closeLoading(QObject* spinner) = 0;
    // A line under the spinner's indicator that says how far the wait has got (a text key or a
    // message, shown in the window's language); "" takes it away.
    virtual void setLoadingText(QObject* spinner, const QString& text)
    {
        (void)spinner;
        (void)text;
    }

    // Complete with the chosen path, or "" when the user cancels.
    virtual QCoro::Task<QString> openFile(OpenFileRequest request) = 0;
    virtual QCoro::Task<QString> chooseFolder(QString title, QString initialFolder) = 0;

    // Opens a local file with the system's default application; completes with false when the
    // system refused it (no program for the file).
    virtual QCoro::Task<bool> openWithSystem(QString localPath) = 0;
};

} // namespace framework
