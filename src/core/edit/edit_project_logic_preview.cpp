/*
 * Keeps a single preview dialog factory for the whole process in a function-local static, built on
 * first use, which the setter and getter share.
 */
#include "core/edit/edit_project_logic.h"

namespace edit {

namespace {
EditProjectLogic::PreviewDialogFactory& defaultPreviewSlot()
{
    static EditProjectLogic::PreviewDialogFactory factory;
    return factory;
}
} // namespace

void EditProjectLogic::setDefaultPreviewDialogFactory(PreviewDialogFactory f) { defaultPreviewSlot() = std::move(f); }

const EditProjectLogic::PreviewDialogFactory& EditProjectLogic::defaultPreviewDialogFactory()
{
    return defaultPreviewSlot();
}

} // namespace edit
