/*
 * Stands in for the user interface by recording what is asked and answering dialogs at once. The
 * dialog methods are coroutines without a co_await, and a QCoro task starts when called, so the
 * record is made and the answer taken before the caller gets the task back; answers must be queued
 * before the logic asks. Spinners are plain QObjects owned by m_owner and watched through
 * QPointers.
 */
#include "support/fake_ui_services.h"
#include "core/i18n/language_text.h"
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace qvtest {

FakeUiServices::FakeUiServices() : m_owner(std::make_unique<QObject>()) {}
FakeUiServices::~FakeUiServices() = default;

int FakeUiServices::openSpinners() const
{
    int n = 0;
    // Closed spinners leave null pointers in the list, so its size is not the number open.
    for (const auto& s : m_spinners)
        n += s ? 1 : 0;
    return n;
}

namespace {
// Every text a logic shows goes through the tables, so it reads in both languages.
void expectTableText(const char* what, const QString& text)
{
    // EXPECT, not ASSERT: the test is marked failed but goes on, and the caller still records the
    // text.
    EXPECT_TRUE(i18n::LanguageText::isTableText(text))
        << what << " shows a text that is no key of both tables: \""
        << i18n::LanguageText::english(text).toStdString() << '"';
}
} // namespace

void FakeUiServices::showToast(const QString& message, framework::ToastSeverity severity)
{
    expectTableText("a toast", message);
    toasts.append({message, severity});
}

QCoro::Task<int> FakeUiServices::confirm(framework::ConfirmRequest request)
{
    if (!request.title.isEmpty())
        expectTableText("a confirmation's title", request.title);
    expectTableText("a confirmation", request.content);
    for (const QString& button : request.buttons)
        expectTableText("a confirmation's button", button);
    confirms.append(request);
    int answer = framework::kDialogDismissed;
    if (!confirmAnswers.empty()) {
        answer = confirmAnswers.front();
        confirmAnswers.pop_front();
    }
    co_return answer;
}

QCoro::Task<QVariant> FakeUiServices::showCustomDialog(framework::DialogContentBuilder,
                                                      framework::CustomDialogOptions options)
{
    // The builder makes widgets; a logic test never runs it.
    ++customDialogs;
    customDialogOptions.append(options);
    QVariant answer;
    if (!dialogAnswers.empty()) {
        answer = dialogAnswers.front();
        dialogAnswers.pop_front();
    }
    co_return answer;
}

void FakeUiServices::showLoading(QObject*, std::function<void(QObject*)> built)
{
    ++spinnersShown;
    auto make = [this, built] {
        auto* spinner = new QObject(m_owner.get());
        // Registered before built runs, so a callback that sets a line of progress straight away
        // finds its spinner up.
        m_spinners.emplace_back(spinner);
        built(spinner);
    };
    // With the timer, m_owner is the context object: if the fake is destroyed first, the call is
    // dropped and `this` is not touched.
    if (buildSpinnerAtOnce)
        make();
    else
        QTimer::singleShot(0, m_owner.get(), make);
}

void FakeUiServices::setLoadingText(QObject* spinner, const QString& text)
{
    EXPECT_TRUE(std::any_of(m_spinners.begin(), m_spinners.end(), [spinner](const auto& s) { return s == spinner; }))
        << "a line of progress for a spinner that is not up";
    expectTableText("a spinner's line", text);
    loadingTexts.append(text);
}

void FakeUiServices::closeLoading(QObject* spinner)
{
    for (auto& s : m_spinners) {
        // Deleting at once clears the QPointer, so openSpinners() drops immediately and a second
        // close of the same spinner counts nothing.
        if (s && s == spinner) {
            ++spinnersClosed;
            delete s.data();
        }
    }
}

QCoro::Task<QString> FakeUiServices::openFile(framework::OpenFileRequest request)
{
    if (!request.title.isEmpty())
        expectTableText("a file dialog's title", request.title);
    openFileRequests.append(request);
    QString answer;
    if (!openFileAnswers.empty()) {
        answer = openFileAnswers.front();
        openFileAnswers.pop_front();
    }
    co_return answer;
}

QCoro::Task<QString> FakeUiServices::chooseFolder(QString title, QString initialFolder)
{
    if (!title.isEmpty())
        expectTableText("a folder dialog's title", title);
    // The title is checked but not kept; only the starting folder is recorded.
    folderRequests.append(initialFolder);
    QString answer;
    if (!folderAnswers.empty()) {
        answer = folderAnswers.front();
        folderAnswers.pop_front();
    }
    co_return answer;
}

QCoro::Task<bool> FakeUiServices::openWithSystem(QString localPath)
{
    openedWithSystem.append(localPath);
    co_return openWithSystemResult;
}

} // namespace qvtest
