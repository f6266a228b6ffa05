#pragma once
#include "core/edit/edit_project_logic.h"

namespace ui {

// Gives the editing logic the builder of the upload dialog that showUploadPageDialog opens.
// The upload page installs it before it asks for the dialog; whoever makes the editing logic of
// a window may install it as well (installing twice is harmless).
void installUploadDialogFactory(edit::EditProjectLogic& logic);

// The builder for one upload, in the window of `context`.
framework::DialogContentBuilder makeUploadDialogBuilder(QPointer<framework::WindowContext> context,
                                                        std::shared_ptr<model::Project> project,
                                                        std::vector<net::DeviceInfo> panels);

} // namespace ui
