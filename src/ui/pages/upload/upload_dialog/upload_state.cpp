/*
 * Gives each upload step a fixed text for console lines; the switch has no default, so a compiler
 * that warns about unhandled enumerators points here when a step is added.
 */
#include "ui/pages/upload/upload_dialog/upload_state.h"

namespace ui {

QString toString(UploadState state)
{
    switch (state) {
    case UploadState::connecting:
        return QStringLiteral("UploadState.connecting");
    case UploadState::uploading:
        return QStringLiteral("UploadState.uploading");
    case UploadState::projectUploading:
        return QStringLiteral("UploadState.projectUploading");
    case UploadState::imageUploading:
        return QStringLiteral("UploadState.imageUploading");
    case UploadState::videoUploading:
        return QStringLiteral("UploadState.videoUploading");
    case UploadState::success:
        return QStringLiteral("UploadState.success");
    case UploadState::fail:
        return QStringLiteral("UploadState.fail");
    }
    // Reached only by a value that matches no enumerator, such as a cast integer; it reads as a
    // failure.
    return QStringLiteral("UploadState.fail");
}

} // namespace ui
