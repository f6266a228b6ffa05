#include "ui/shared/widgets/asset_image.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ui {

QPixmap assetPixmap(const QString& assetPath)
{
    QPixmap pm(QStringLiteral(":/") + assetPath);
    if (!pm.isNull())
        return pm;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(assetPath);
    if (QFileInfo::exists(beside))
        pm.load(beside);
    return pm;
}

} // namespace ui
