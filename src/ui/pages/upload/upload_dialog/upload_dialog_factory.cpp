/*
 * Connects the editing logic to the upload dialog through a stored function that makes a builder,
 * which in turn makes the dialog once a closer is at hand. Both hold weak pointers, so a window or
 * logic that has gone yields no dialog.
 */
#include "ui/pages/upload/upload_dialog/upload_dialog_factory.h"
#include "ui/pages/upload/upload_dialog/upload_dialog.h"

namespace ui {

framework::DialogContentBuilder makeUploadDialogBuilder(QPointer<framework::WindowContext> context,
                                                        std::shared_ptr<model::Project> project,
                                                        std::vector<net::DeviceInfo> panels)
{
    // Captured by value: the builder can run after the caller's variables are gone, and it shares
    // ownership of the project until then.
    return [context, project, panels](framework::DialogCloser& closer) -> QWidget* {
        if (!context)
            return nullptr;
        // Only the dialog's own controls close it: a stray click beside it must not stop an upload.
        closer.setDismissible(false);
        return new UploadDialog(*context, project, panels, closer);
    };
}

void installUploadDialogFactory(edit::EditProjectLogic& logic)
{
    QPointer<edit::EditProjectLogic> owner(&logic);
    logic.setUploadDialogFactory([owner](std::shared_ptr<model::Project> project, std::vector<net::DeviceInfo> panels) {
        return makeUploadDialogBuilder(owner ? owner->context() : nullptr, std::move(project), std::move(panels));
    });
}

} // namespace ui
