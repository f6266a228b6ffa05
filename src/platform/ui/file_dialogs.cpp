#include "platform/ui/file_dialogs.h"
#include <QFileDialog>
#include <QPointer>
#include <qcoro/qcorosignal.h>

namespace platform {

namespace {
const QStringList kImageExtensions{QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                                   QStringLiteral("jpg"), QStringLiteral("png")};
const QStringList kVideoExtensions{QStringLiteral("avi"), QStringLiteral("flv"),  QStringLiteral("mkv"),
                                   QStringLiteral("mov"), QStringLiteral("mp4"),  QStringLiteral("mpeg"),
                                   QStringLiteral("webm"), QStringLiteral("wmv")};

// The shown name lists the extensions comma-separated; the patterns the dialog matches follow in
// a group of their own (hidden from view), in both cases, since file names on this system differ
// by case and on Windows they do not.
QString mediaFilter(const QString& title, const QStringList& extensions)
{
    QStringList shown, patterns;
    for (const auto& e : extensions) {
        shown << QStringLiteral("*.") + e;
        patterns << QStringLiteral("*.") + e << QStringLiteral("*.") + e.toUpper();
    }
    return QStringLiteral("%1 (%2) (%3)").arg(title, shown.join(QLatin1Char(',')), patterns.join(QLatin1Char(' ')));
}
} // namespace

QString fileDialogFilterName(FileFilterKind kind)
{
    const QString filter = fileDialogFilter(kind, {});
    const int last = filter.lastIndexOf(QLatin1String(" ("));
    return kind == FileFilterKind::ByExtension || last < 0 ? filter : filter.left(last);
}

QString fileDialogFilter(FileFilterKind kind, const QStringList& extensions)
{
    switch (kind) {
    case FileFilterKind::Image:
        return mediaFilter(QStringLiteral("Images"), kImageExtensions);
    case FileFilterKind::Video:
        return mediaFilter(QStringLiteral("Videos"), kVideoExtensions);
    case FileFilterKind::ByExtension:
        break;
    }
    QStringList patterns;
    for (const auto& e : extensions)
        patterns << QStringLiteral("*.") + e;
    return patterns.isEmpty() ? QString() : QStringLiteral("Files (%1)").arg(patterns.join(QLatin1Char(' ')));
}

namespace {

// Fires once the dialog finishes or goes (its window closed under it), so the await always ends.
class DialogRelay : public QObject {
    Q_OBJECT
public:
    explicit DialogRelay(QDialog* dialog)
    {
        connect(dialog, &QDialog::finished, this, [this](int r) { fire(r); });
        connect(dialog, &QObject::destroyed, this, [this] { fire(QDialog::Rejected); });
    }
signals:
    void done(int result);

private:
    void fire(int r)
    {
        if (m_fired)
            return;
        m_fired = true;
        emit done(r);
    }
    bool m_fired = false;
};

QCoro::Task<QString> runDialog(QFileDialog* raw)
{
    QPointer<QFileDialog> dialog(raw);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowModality(Qt::WindowModal);
    DialogRelay relay(raw);
    dialog->open();
    const int result = co_await qCoro(&relay, &DialogRelay::done);
    if (!dialog)
        co_return QString();
    QString path;
    if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        path = dialog->selectedFiles().constFirst();
    dialog->deleteLater();
    co_return path;
}

} // namespace

QCoro::Task<QString> openFileDialog(QWidget* parent, FileFilterKind kind, QStringList extensions,
                                    QString initialFolder, QString title)
{
    auto* dialog = new QFileDialog(parent, title, initialFolder, fileDialogFilter(kind, extensions));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (kind != FileFilterKind::ByExtension)
        dialog->setOption(QFileDialog::HideNameFilterDetails, true); // shows the name as it stands
    co_return co_await runDialog(dialog);
}

QCoro::Task<QString> chooseFolderDialog(QWidget* parent, QString title, QString initialFolder)
{
    auto* dialog = new QFileDialog(parent, title, initialFolder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    co_return co_await runDialog(dialog);
}

} // namespace platform

#include "file_dialogs.moc"
