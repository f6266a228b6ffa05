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

QStringList patternsOf(const QStringList& extensions)
{
    QStringList patterns;
    for (const auto& e : extensions)
        patterns << QStringLiteral("*.") + e;
    return patterns;
}
} // namespace

QString fileDialogPatterns(FileFilterKind kind, const QStringList& extensions)
{
    switch (kind) {
    case FileFilterKind::Image:
        return patternsOf(kImageExtensions).join(QLatin1Char(','));
    case FileFilterKind::Video:
        return patternsOf(kVideoExtensions).join(QLatin1Char(','));
    case FileFilterKind::ByExtension:
        break;
    }
    return patternsOf(extensions).join(QLatin1Char(' '));
}

// The name is shown as it stands, whatever the language put around the patterns; the patterns the
// dialog matches follow in a group the dialog hides. Media match in both cases, since file names
// on this system differ by case and on Windows they do not; a filter by extension matches the
// extensions it was given.
QString fileDialogFilter(FileFilterKind kind, const QStringList& extensions, const QString& filterName)
{
    QStringList patterns;
    if (kind == FileFilterKind::ByExtension) {
        patterns = patternsOf(extensions);
    } else {
        for (const auto& e : kind == FileFilterKind::Image ? kImageExtensions : kVideoExtensions)
            patterns << QStringLiteral("*.") + e << QStringLiteral("*.") + e.toUpper();
    }
    if (patterns.isEmpty())
        return {};
    return QStringLiteral("%1 (%2)").arg(filterName, patterns.join(QLatin1Char(' ')));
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

QCoro::Task<QString> openFileDialog(QWidget* parent, FileFilterKind kind, QStringList extensions, QString filterName,
                                    QString initialFolder, QString title)
{
    auto* dialog = new QFileDialog(parent, title, initialFolder, fileDialogFilter(kind, extensions, filterName));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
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
