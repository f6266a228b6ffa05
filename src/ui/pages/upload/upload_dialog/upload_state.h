#pragma once
#include <QString>

namespace ui {

// The step the upload dialog shows: five running steps, then one of the two results.
enum class UploadState { connecting, uploading, projectUploading, imageUploading, videoUploading, success, fail };

// "UploadState." and the member's name, for console lines.
QString toString(UploadState state);
inline bool isRunning(UploadState state) { return state != UploadState::success && state != UploadState::fail; }

} // namespace ui
