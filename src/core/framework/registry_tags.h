#pragma once
#include <QString>

// The tags under which screens register their logics in a window's registry. A tag is the class
// name of the state that registers the logic, followed by a suffix where one class has several
// live instances; the screen that registers and every screen that looks the logic up name it
// from here, so a renamed state cannot leave a look-up behind that silently finds nothing.
namespace framework::tags {

// --- Looked up by other screens -----------------------------------------------------------------
// The home window (its menus, the mask while a child window is open, the upload's return).
inline const QString kMainPageState = QStringLiteral("MainPageState");
// The editing screen (its logic, and the hooks the shared widgets use, under the same tag).
inline const QString kEditProjectPageState = QStringLiteral("EditProjectPageState");
// The command window: its overlays hand their results to its logic.
inline const QString kCommandPageState = QStringLiteral("CommandPageState");
// The interaction list of the Interaction tab (the editing logic's message handler finds it).
inline const QString kInteractionViewState = QStringLiteral("InteractionViewState");

// --- Window roots -----------------------------------------------------------------------------------
inline const QString kCreateProjectPageState = QStringLiteral("CreateProjectPageState");
inline const QString kInteractionWindowPageState = QStringLiteral("InteractionWindowPageState");
inline const QString kColorPaletteViewState = QStringLiteral("ColorPaletteViewState");
inline const QString kEditBorderViewState = QStringLiteral("EditBorderViewState");

// --- The home window's layers and dialogs -----------------------------------------------------
inline const QString kUploadPageViewState = QStringLiteral("UploadPageViewState");
inline const QString kUploadDialogState = QStringLiteral("UploadDialogState");
// Followed by the layer's identity.
inline const QString kPreviewPageState = QStringLiteral("PreviewPageState");
// Followed by the node id of the video element.
inline const QString kPreviewVideoWidgetState = QStringLiteral("PreviewVideoWidgetState");

// --- The property column's panels and colour rows ---------------------------------------------
inline const QString kPageEditViewState = QStringLiteral("PageEditViewState");
inline const QString kTextEditViewState = QStringLiteral("TextEditViewState");
inline const QString kButtonEditViewState = QStringLiteral("ButtonEditViewState");
inline const QString kImageEditViewState = QStringLiteral("ImageEditViewState");
inline const QString kVideoEditViewState = QStringLiteral("VideoEditViewState");
inline const QString kSliderEditViewState = QStringLiteral("SliderEditViewState");
inline const QString kContainerEditViewState = QStringLiteral("ContainerEditViewState");
inline const QString kGroupEditViewState = QStringLiteral("GroupEditViewState");
// Followed by the row's identity: one logic per colour row.
inline const QString kSelectColorViewState = QStringLiteral("SelectColorViewState");

// --- The command window's overlays and dialogs --------------------------------------------------
inline const QString kAddDeviceViewState = QStringLiteral("AddDeviceViewState");
inline const QString kAddCommandViewState = QStringLiteral("AddCommandViewState");
inline const QString kAddCommandsViewState = QStringLiteral("AddCommandsViewState");
inline const QString kSearchControllerOnlineViewState = QStringLiteral("SearchControllerOnlineViewState");
inline const QString kAddHostManuallyViewState = QStringLiteral("AddHostManuallyViewState");
inline const QString kIrLearnViewState = QStringLiteral("IrLearnViewState");
inline const QString kIrLearnStateDialogState = QStringLiteral("IrLearnStateDialogState");
inline const QString kConnectConfigViewState = QStringLiteral("ConnectConfigViewState");
inline const QString kNetworkConfigViewState = QStringLiteral("NetworkConfigViewState");
inline const QString kFirmwareViewState = QStringLiteral("FirmwareViewState");

} // namespace framework::tags
