#include "platform/ui/system_opener.h"
#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <qcoro/qcoroprocess.h>
#include <qcoro/qcorosignal.h>

namespace platform {

QCoro::Task<bool> openWithSystem(QString localPath)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The toolkit only starts xdg-open and calls that success, so a machine with no program for
    // PDF files would show nothing at all. Its exit code says whether a program took the file.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        // Owned by the application, so that a window closed meanwhile does not end the opener.
        QPointer<QProcess> process = new QProcess(QCoreApplication::instance());
        process->setProgram(opener);
        process->setArguments({localPath});
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        if (!co_await qCoro(process.data()).start()) {
            process->deleteLater();
            co_return false;
        }
        const auto [code, status] = co_await qCoro(process.data(), &QProcess::finished);
        if (!process)
            co_return false; // the application ends
        process->deleteLater();
        co_return status == QProcess::NormalExit && code == 0;
    }
#endif
    co_return QDesktopServices::openUrl(QUrl::fromLocalFile(localPath));
}

} // namespace platform
