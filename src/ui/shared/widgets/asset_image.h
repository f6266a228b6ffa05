#pragma once
#include <QPixmap>
#include <QString>

namespace ui {

// An application image by its asset path ("assets/images/..."): from the resources when they
// carry it, else from the file beside the program; a null pixmap when neither exists.
QPixmap assetPixmap(const QString& assetPath);

} // namespace ui
