// Tour steps of Project > Open: the file dialog in the Chinese interface, and a file that is no
// readable project.
#include "tour/tour.h"
#include "tour/tour_fakes.h"

#include "core/storage/file_config.h"
#include "core/storage/storage_path.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_page_logic.h"
#include "ui/shared/widgets/toast.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

using tour::Shot;

namespace {

QFileDialog* shownFileDialog(tour::Tour& tour)
{
    QWidget* home = tour.window(0);
    auto* dialog = home ? home->findChild<QFileDialog*>() : nullptr;
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Project > Open from the home window's menu; the dialog once it is shown.
QCoro::Task<QFileDialog*> openFromMenu(tour::Tour& tour)
{
    tour.closePopups();
    tour.click(tour.find(QStringLiteral("menuTitleProject")));
    co_await tour.settle(200);
    QWidget* entry = tour.find(QStringLiteral("menuEntry_main_title_item_1_2"));
    if (!entry)
        co_return nullptr;
    tour.click(entry->parentWidget());
    co_await tour.waitUntil([&tour] { return shownFileDialog(tour) != nullptr; });
    co_return shownFileDialog(tour);
}

} // namespace

QV_TOUR_STEP(190, "file-dialog-zh",
             "Project > Open in the Chinese interface: the dialog's own words and its filter in Chinese")
{
    ui::MainPage* page = tour::mainPage(tour);
    if (!page)
        co_return Shot::fail(QStringLiteral("no home window"));
    // As the user switches: Setting > Language > 中文.
    page->logic()->chooseLanguage(QStringLiteral("zh_CN"));
    co_await tour.settle(400);
    QFileDialog* dialog = co_await openFromMenu(tour);
    if (!dialog)
        co_return Shot::fail(QStringLiteral("the file dialog did not open"));
    co_await tour.settle(400);
    co_return Shot::around({tour.window(0), dialog}, 0);
}

QV_TOUR_STEP(192, "open-unreadable-file",
             "Project > Open of a damaged project file: the message, and the open project as it was")
{
    storage::FileConfig::initTempDirNow();
    const QString folder = storage::StoragePath::toFileSystem(
        storage::StoragePath::join(storage::FileConfig::getProjectDir(), QStringLiteral("损坏的项目")));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/损坏的项目.qvnprj");
    QFile damaged(file);
    if (!damaged.open(QIODevice::WriteOnly))
        co_return Shot::fail(QStringLiteral("the damaged file could not be written"));
    damaged.write("QUORVNE_ENC_V1|");
    damaged.write(QByteArray(2000, '#'));
    damaged.close();

    QFileDialog* dialog = shownFileDialog(tour);
    if (!dialog)
        dialog = co_await openFromMenu(tour);
    auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    auto* box = dialog ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
    QWidget* open = box ? box->button(QDialogButtonBox::Open) : nullptr;
    if (!name || !open)
        co_return Shot::fail(QStringLiteral("no file dialog to choose the file in"));
    // The file named as the user would paste its path, then Open.
    name->setText(file);
    co_await tour.settle(100);
    tour.click(open);
    QWidget* home = tour.window(0);
    const bool said = co_await tour.waitUntil([home] {
        auto* toast = home->findChild<ui::Toast*>();
        return toast && toast->phase() == ui::Toast::Phase::Shown;
    });
    if (!said)
        co_return Shot::fail(QStringLiteral("no message"));
    // The dialog has gone: the home window takes the keys again, as it would under a window
    // manager.
    home->activateWindow();
    co_await tour.waitUntil([home] { return QApplication::activeWindow() == home; }, 2000);
    co_return Shot::of(home);
}
