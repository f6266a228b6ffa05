// The file dialogs as the home window opens them: the toolkit's own words and the filter's name
// in the window's language, following its switch.
#include "core/framework/ui_services.h"
#include "core/storage/file_config.h"
#include "core/storage/sp_utils.h"
#include "core/storage/storage_path.h"
#include "platform/multi_window_service.h"
#include "platform/preferences.h"
#include "support/async_wait.h"
#include "support/await_task.h"
#include "ui/base/app_window.h"
#include "ui/base/toolkit_translations.h"
#include "ui/base/window_start.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/shared/widgets/toast.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Runs the real window service with the home window as window 0. The tests start a dialog through
// the window's logic or services, then use seeAndCancel to read and dismiss it.
struct FileDialogLanguage : ::testing::Test {
    std::unique_ptr<platform::MultiWindowService> windows = std::make_unique<platform::MultiWindowService>();

    void SetUp() override
    {
        // With no stored language the window starts in Chinese, which the first expectations rely
        // on. A value left by another test would change them.
        platform::Preferences::remove(QStringLiteral("application_language"));
        platform::Preferences::remove(storage::SpUtils::kProjectPathList);
        // As the application's start does, before its first window.
        ui::ToolkitTranslations::install();
        windows->adoptWindow(0, nullptr);
        auto home = ui::startWindow(*windows, 0, {"quorvane"}, nullptr);
        ASSERT_TRUE(home);
        windows->adoptWindow(0, std::move(home));
        // logic() may still be null at first, hence the double condition. Once the project list is
        // loaded, the start of the home page no longer runs beside the test.
        ASSERT_TRUE(qvtest::waitUntil([&] { return logic() && logic()->value().projectListLoaded; }));
    }
    void TearDown() override
    {
        // The windows go first; objects they handed to deleteLater are then deleted at once, since
        // no event loop runs here that would do it. The language is removed last so the next test
        // finds none.
        windows.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Preferences::remove(QStringLiteral("application_language"));
    }
    ui::AppWindow* window() const
    {
        // The cast gives null both for a missing handle and for one of another type, so a caller
        // can test the window pointer alone.
        auto* h = dynamic_cast<ui::AppWindowHandle*>(windows->handle(0));
        return h ? h->window() : nullptr;
    }
    std::shared_ptr<ui::MainPageLogic> logic() const
    {
        return window()->context().registry().find<ui::MainPageLogic>(ui::MainPageLogic::kTag);
    }
    framework::UiServices& services() const { return *window()->context().ui(); }

    // What the shown dialog says, read off its widgets; the dialog is then cancelled.
    struct Seen {
        QString title, lookIn, name, type, accept, cancel, filter;
    };
    // Works while the task that opened the dialog is still pending. The texts are copied out
    // before reject(), because afterwards the dialog may be gone. The rejection is what lets the
    // task finish, so callers await it only after this returns; awaiting it first would leave
    // nobody to close the dialog.
    Seen seeAndCancel()
    {
        QFileDialog* dialog = nullptr;
        EXPECT_TRUE(qvtest::waitUntil([&] {
            dialog = window()->findChild<QFileDialog*>();
            return dialog && dialog->isVisible();
        }));
        if (!dialog)
            return {};
        // The labels are found by the object names Qt gives them inside its own dialog. A label
        // that is not there yields an empty string, so the comparison fails instead of the test
        // crashing.
        auto text = [dialog](const char* name) {
            auto* label = dialog->findChild<QLabel*>(QLatin1String(name));
            return label ? label->text() : QString();
        };
        auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // The buttons are asked for by role, not by text, as the text is what the test wants to
        // learn. A role the box does not have yields null and so an empty string.
        Seen seen{dialog->windowTitle(),
                  text("lookInLabel"),
                  text("fileNameLabel"),
                  text("fileTypeLabel"),
                  box && box->button(QDialogButtonBox::Open) ? box->button(QDialogButtonBox::Open)->text() : QString(),
                  box && box->button(QDialogButtonBox::Cancel) ? box->button(QDialogButtonBox::Cancel)->text() : QString(),
                  types ? types->currentText() : QString()};
        dialog->reject();
        return seen;
    }
};

// Builds a request from a kind and, for ByExtension, the extensions to offer; the other kinds in
// this file bring their own list.
framework::OpenFileRequest pick(framework::FileKind kind, QStringList extensions = {})
{
    framework::OpenFileRequest request;
    request.kind = kind;
    request.extensions = std::move(extensions);
    return request;
}

TEST_F(FileDialogLanguage, TheToolkitsWordsAndTheFilterFollowTheWindowsLanguage)
{
    // Project > Open in the Chinese interface: a cancelled dialog says nothing.
    QCoro::Task<> opening = logic()->titleBarOpenProject();
    Seen open = seeAndCancel();
    qvtest::awaitDone(std::move(opening));
    EXPECT_EQ(open.title, QString::fromUtf8("打开"));
    EXPECT_EQ(open.lookIn, QString::fromUtf8("查找范围："));
    EXPECT_EQ(open.name, QString::fromUtf8("文件名称(&N)："));
    EXPECT_EQ(open.type, QString::fromUtf8("文件类型："));
    EXPECT_EQ(open.accept, QString::fromUtf8("打开(&O)"));
    EXPECT_EQ(open.cancel, QString::fromUtf8("取消"));
    EXPECT_EQ(open.filter, QString::fromUtf8("文件 (*.qvnprj)"));
    EXPECT_EQ(window()->findChild<ui::Toast*>(), nullptr);

    // The pickers of the property column and the firmware dialog, and Save As's folder.
    struct Case {
        framework::OpenFileRequest request;
        const char* filter;
    };
    // The extension case passes "fcg" and "FCG" to show that the given spellings are kept, in
    // order and not merged: the filter reads "*.fcg *.FCG".
    const Case pickers[] = {
        {pick(framework::FileKind::Image), "图片 (*.bmp,*.gif,*.jpeg,*.jpg,*.png)"},
        {pick(framework::FileKind::Video), "视频 (*.avi,*.flv,*.mkv,*.mov,*.mp4,*.mpeg,*.webm,*.wmv)"},
        {pick(framework::FileKind::ByExtension, {QStringLiteral("fcg"), QStringLiteral("FCG")}), "文件 (*.fcg *.FCG)"},
    };
    for (const Case& c : pickers) {
        SCOPED_TRACE(c.filter);
        QCoro::Task<QString> picking = services().openFile(c.request);
        const Seen seen = seeAndCancel();
        EXPECT_EQ(seen.filter, QString::fromUtf8(c.filter));
        EXPECT_EQ(seen.cancel, QString::fromUtf8("取消"));
        // A cancelled choice gives an empty string, whereas a task that did not finish gives no
        // value. The "?" keeps the two apart, so a hanging picker cannot pass as a cancelled one.
        EXPECT_EQ(qvtest::awaitResult(std::move(picking)).value_or(QStringLiteral("?")), QString());
    }
    QCoro::Task<QString> choosing = services().chooseFolder(QStringLiteral("edit_project_page_save_project"), {});
    const Seen folder = seeAndCancel();
    qvtest::awaitResult(std::move(choosing));
    EXPECT_EQ(folder.title, QString::fromUtf8("保存项目"));
    EXPECT_EQ(folder.name, QString::fromUtf8("目录："));
    EXPECT_EQ(folder.accept, QString::fromUtf8("选择(&C)"));

    // After the switch the next dialog is in English, its words and ours.
    logic()->chooseLanguage(QStringLiteral("en_US"));
    // The same variables are used again: the earlier task was moved into awaitDone, so `opening`
    // is free to take the new one.
    opening = logic()->titleBarOpenProject();
    open = seeAndCancel();
    qvtest::awaitDone(std::move(opening));
    EXPECT_EQ(open.title, QStringLiteral("Open"));
    EXPECT_EQ(open.lookIn, QStringLiteral("Look in:"));
    EXPECT_EQ(open.name, QStringLiteral("File &name:"));
    EXPECT_EQ(open.type, QStringLiteral("Files of type:"));
    EXPECT_EQ(open.accept, QStringLiteral("&Open"));
    EXPECT_EQ(open.cancel, QStringLiteral("Cancel"));
    EXPECT_EQ(open.filter, QStringLiteral("Files (*.qvnprj)"));

    // And back: the toolkit follows the switch both ways.
    logic()->chooseLanguage(QStringLiteral("zh_CN"));
    QCoro::Task<QString> again = services().openFile(pick(framework::FileKind::Image));
    const Seen zh = seeAndCancel();
    qvtest::awaitResult(std::move(again));
    EXPECT_EQ(zh.lookIn, QString::fromUtf8("查找范围："));
    EXPECT_EQ(zh.filter, QString::fromUtf8("图片 (*.bmp,*.gif,*.jpeg,*.jpg,*.png)"));
}

} // namespace
