#pragma once
#include "core/framework/ui_services.h"
#include "ui/base/navigator_provider.h"
#include <QPointer>

namespace framework {
class WindowContext;
}

namespace ui {

// What a file dialog shows of its filter, from the text tables in the current language:
// "Files (*.qvnprj)", "Images (*.bmp,*.gif,*.jpeg,*.jpg,*.png)".
QString fileDialogFilterName(const framework::OpenFileRequest& request);

// UiServices of one window, with widgets, on the window's navigator host.
class WidgetUiServices : public framework::UiServices {
public:
    WidgetUiServices(framework::WindowContext& context, NavigatorProvider& navigator);

    void showToast(const QString& message, framework::ToastSeverity severity) override;
    QCoro::Task<int> confirm(framework::ConfirmRequest request) override;
    QCoro::Task<QVariant> showCustomDialog(framework::DialogContentBuilder builder,
                                           framework::CustomDialogOptions options = {}) override;
    void showLoading(QObject* over, std::function<void(QObject*)> built) override;
    void closeLoading(QObject* spinner) override;
    void setLoadingText(QObject* spinner, const QString& text) override;
    QCoro::Task<QString> openFile(framework::OpenFileRequest request) override;
    QCoro::Task<QString> chooseFolder(QString title, QString initialFolder) override;
    QCoro::Task<bool> openWithSystem(QString localPath) override;

private:
    QWidget* host() const;
    QCoro::Task<QVariant> runDialog(framework::DialogContentBuilder builder, bool dismissible);

    QPointer<framework::WindowContext> m_context;
    NavigatorProvider& m_navigator;
};

} // namespace ui
