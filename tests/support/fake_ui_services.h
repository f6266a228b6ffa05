#pragma once
// A UiServices without widgets for testing logics: records what a logic asked of the user
// interface and answers dialogs from queues the test fills. A toast or confirmation whose text
// is not a key (or message) of both text tables fails the running test.
#include "core/framework/ui_services.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>
#include <vector>

namespace qvtest {

class FakeUiServices : public framework::UiServices {
public:
    FakeUiServices();
    ~FakeUiServices() override;

    struct Toast {
        QString message;
        framework::ToastSeverity severity;
    };

    // --- what the logic asked for
    QList<Toast> toasts;
    QList<framework::ConfirmRequest> confirms;
    int customDialogs = 0;
    QList<framework::CustomDialogOptions> customDialogOptions;
    QList<framework::OpenFileRequest> openFileRequests;
    QList<QString> folderRequests;
    QStringList openedWithSystem;
    int spinnersShown = 0;
    int spinnersClosed = 0;
    // The lines of progress given to an open spinner, in order.
    QStringList loadingTexts;

    // --- answers, taken front first; an empty queue answers "dismissed" / "" / no value
    std::deque<int> confirmAnswers;
    std::deque<QVariant> dialogAnswers;
    std::deque<QString> openFileAnswers;
    std::deque<QString> folderAnswers;
    bool openWithSystemResult = true;

    // How a spinner comes up: like a real dialog, on the next turn of the event loop (default),
    // or within showLoading itself.
    bool buildSpinnerAtOnce = false;
    // Spinners up now (built and not closed).
    int openSpinners() const;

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
    std::unique_ptr<QObject> m_owner; // parent of the spinner objects
    std::vector<QPointer<QObject>> m_spinners;
};

} // namespace qvtest
