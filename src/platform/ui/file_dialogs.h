#pragma once
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

class QWidget;

namespace platform {

enum class FileFilterKind { ByExtension, Image, Video };

// Open one file, modal to `parent`'s window, without blocking the event loop. Completes with the
// chosen path, or "" when the user cancels (or the window goes meanwhile).
QCoro::Task<QString> openFileDialog(QWidget* parent, FileFilterKind kind, QStringList extensions,
                                    QString initialFolder, QString title);

// Choose a folder with a title and an initial folder; "" when cancelled.
QCoro::Task<QString> chooseFolderDialog(QWidget* parent, QString title, QString initialFolder);

// The name filter for the dialog ("Files (*.qvnprj)", the image or video patterns).
QString fileDialogFilter(FileFilterKind kind, const QStringList& extensions);
// What the dialog shows of the image or video filter: "Images (*.bmp,*.gif,*.jpeg,*.jpg,*.png)".
QString fileDialogFilterName(FileFilterKind kind);

} // namespace platform
