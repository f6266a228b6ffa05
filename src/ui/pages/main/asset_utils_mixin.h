#pragma once
#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

namespace ui {

// The user guide shipped with the application, and its copy in the application-data folder.
class AssetUtilsMixin {
public:
    static inline const QString kUserGuideAsset = QStringLiteral("assets/pdf/Quorvane用户手册.pdf");

    // Copies the guide into the application-data folder under its own file name, unless a good
    // copy is already there (an earlier copy is used unchanged, even when the shipped guide has
    // changed since). The copy is written only from an asset that loaded, through a save file, so
    // no half-written file is left; a copy that is no PDF is written anew. Answers the copy's
    // stored path, or "" (with a console line) when the asset cannot be read or written out.
    static QCoro::Task<QString> copyPdf(QString assetPath = kUserGuideAsset);

    // Whether the bytes can be a whole PDF (its header, and its end marker near the end).
    static bool looksLikePdf(const QByteArray& bytes);
};

} // namespace ui
