#pragma once
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

class QWidget;

namespace platform {

enum class FileFilterKind { ByExtension, Image, Video };

// Open one file, modal to `parent`'s window, without blocking the event loop. `filterName` is what
// the dialog shows of its one filter, in the window's language ("Images (*.bmp,…)"). Completes with
// the chosen path, or "" when the user cancels (or the window goes meanwhile).
QCoro::Task<QString> openFileDialog(QWidget* parent, FileFilterKind kind, QStringList extensions, QString filterName,
                                    QString initialFolder, QString title);

// Choose a folder with a title and an initial folder; "" when cancelled.
QCoro::Task<QString> chooseFolderDialog(QWidget* parent, QString title, QString initialFolder);

// The patterns a filter's name lists: "*.bmp,*.gif,*.jpeg,*.jpg,*.png" for images (videos
// alike), the given extensions for a filter by extension ("*.fcg *.FCG").
QString fileDialogPatterns(FileFilterKind kind, const QStringList& extensions);
// The name filter for the dialog: `filterName` as it stands, then the patterns the dialog matches
// in a group of their own, which the dialog hides; "" when there is nothing to match.
QString fileDialogFilter(FileFilterKind kind, const QStringList& extensions, const QString& filterName);

} // namespace platform
