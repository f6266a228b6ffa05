#include "platform/ui/file_dialogs.h"
#include <QFileDialog>
#include <QPointer>
#include <qcoro/qcorosignal.h>

namespace platform {

QString fileDialogFilter(FileFilterKind kind, const QStringList& extensions)
{
    switch (kind) {
    case FileFilterKind::Image:
        return QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)");
    case FileFilterKind::Video:
        return QStringLiteral("Videos (*.mp4 *.avi *.mov *.mkv *.wmv *.flv *.webm)");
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
