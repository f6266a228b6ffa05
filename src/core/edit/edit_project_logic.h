#pragma once
#include "core/edit/confirm_save_result.h"
#include "core/edit/edit_project_model.h"
#include "core/edit/edit_shortcut.h"
#include "core/edit/gesture_tracker.h"
#include "core/edit/group_geometry.h"
#include "core/edit/media_copier.h"
#include "core/edit/media_ledger.h"
#include "core/edit/node_clipboard.h"
#include "core/edit/node_index.h"
#include "core/edit/touch_log.h"
#include "core/edit/video_thumbnailer.h"
#include "core/edit/viewport.h"
#include "core/framework/base_logic.h"
#include "core/model/project.h"
#include "core/net/device_info.h"
#include "core/storage/project_saver.h"

#include <QPointF>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <qcoro/qcorotask.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace edit {

class AlignCandidates;

// The controller of the editing screen: owns the open project while it is open, and every edit of
// it follows one pattern: change the model, set the dirty flag, take an undo snapshot, rebuild the
// affected views by id. Runs without widgets; the canvas converts pointer events into the deltas
// these operations take.
class EditProjectLogic : public framework::ScreenLogic<EditProjectModel> {
    Q_OBJECT
public:
    static inline const QString& kTag = framework::tags::kEditProjectPageState;

    // The dialog contents come from the screens that own them.
    using PreviewDialogFactory =
        std::function<framework::DialogContentBuilder(std::shared_ptr<model::Project>, model::WidgetNodePtr page)>;
    using UploadDialogFactory = std::function<framework::DialogContentBuilder(std::shared_ptr<model::Project>,
                                                                              std::vector<net::DeviceInfo> panels)>;

    // `preview`: what the preview control opens (the screen that makes the logic hands it in;
    // without one the control opens nothing). `saveWorker` stands in for the worker's part of
    // each save (ProjectSaver); by default a save runs as it is.
    explicit EditProjectLogic(std::shared_ptr<VideoThumbnailer> thumbnailer = nullptr, PreviewDialogFactory preview = {},
                              storage::ProjectFileWriter::Worker saveWorker = {});
    ~EditProjectLogic() override;

    void onInit() override;
    void onClose() override;

    // --- Window messages ----------------------------------------------------------------------
    // Installs handleWindowMessage as the window's receiver of method calls.
    void _initMultiWindow();
    // Every call first clears the home window's mask and focuses it unless "showMask" is true;
    // the messages of the side windows and the project messages ("createProjectWindowClosed",
    // "saveCommands", "closeCommandPage") are served here, and any other name only clears the mask.
    void handleWindowMessage(const QString& method, const nlohmann::ordered_json& arguments);

    // The messages of the side windows. Each reads its arguments strictly and finds its node by id:
    // a wrong kind, a missing key or a node that has gone changes nothing (with a console line).
    // A message that changes nothing only rebuilds: no dirty flag, no snapshot.
    // "changeColor": the colour field of the colour type (select_color_field.h).
    void handleChangeColor(const nlohmann::ordered_json& arguments);
    // "editBorder": live changes without snapshots; the closing message ("showMask" false) takes
    // the one snapshot of the whole border edit.
    void handleEditBorder(const nlohmann::ordered_json& arguments);
    // "addInteraction": an edited action keeps its place, or moves to the group of its new trigger
    // (an emptied group goes); a new one joins its trigger's group (made when missing). A slider
    // takes one action only; a second is refused with a toast.
    void handleAddInteraction(const nlohmann::ordered_json& arguments);

    // --- The interaction list -----------------------------------------------------------------
    // The actions of the node's first group with the action's trigger; null when the node or the
    // action is not there.
    std::vector<model::WidgetInteractionPtr>* interactionActionsOf(qint64 nodeId, qint64 actionId);
    // Moves an action one place within its group; the panel rebuilds whether or not it moved.
    void moveUpInteraction(qint64 nodeId, qint64 actionId);
    void moveDownInteraction(qint64 nodeId, qint64 actionId);
    // The list's Delete: the record goes, then every group left without actions.
    void deleteInteraction(qint64 nodeId, qint64 interactionId);
    // Selects the node's records with that id (no edit); the panel rebuilds.
    void selectWidgetInteraction(qint64 nodeId, qint64 interactionId);
    // An expander of the list toggled (view state only, no rebuild).
    void setInteractionExpanded(qint64 nodeId, qint64 interactionId, bool expanded);

    // --- Edit pattern and history -------------------------------------------------------------
    // A snapshot of the whole project. Pages this logic changed since the last snapshot are read
    // anew, together with the focus page and the pages of the multi-selection, which is where the
    // property panels edit; callers that changed anything elsewhere call touchNode or touchAll first.
    // What the history did with it: a new entry, a change of view state alone folded into the
    // present entry, or nothing (nothing changed).
    ProjectHistory::PushResult addHistory();
    void touchNode(const model::WidgetNode& node);
    void touchAll();
    void handlePreviousHistory();
    void handleNextHistory();
    void refreshWidgetGroupObject();

    // --- Lookups ------------------------------------------------------------------------------
    // The node with the id; the first page when none has it (for display).
    model::WidgetNodePtr getWidgetNodeWithId(qint64 id) const;
    // The node with the id, or null: what every edit on behalf of an id uses, so an id that names
    // nothing changes nothing.
    model::WidgetNodePtr findWidgetNodeWithId(qint64 id) const;
    model::WidgetNodePtr getSelectedWidgetNode() const;
    model::WidgetNodePtr getFocusPage() const;
    // The node's live sibling list; null when the node's parent is not in the project.
    std::vector<model::WidgetNodePtr>* getFocusList(const model::WidgetNode& node);
    model::WidgetNodePtr getFocusContainer(QPointF pagePoint, const model::WidgetNode& page) const;
    std::vector<model::WidgetNodePtr>* getSameLevelWidgetList();
    QString getWidgetTypeName(model::WidgetType kind) const;
    qint64 getWidgetNum(model::WidgetType kind) const;
    QString getWidgetTypeImage(model::WidgetType kind) const;
    bool checkUp(const model::WidgetNode& node);
    bool checkDown(const model::WidgetNode& node);
    bool checkDeletePage(const model::WidgetNode& node) const;

    // The zoom and pan of the canvas and the conversions between screen and page points.
    Viewport& viewport() { return m_viewport; }
    const Viewport& viewport() const { return m_viewport; }

    // --- Selection ----------------------------------------------------------------------------
    void selectNode(const model::WidgetNodePtr& node);
    void ctrlSelectNode(const model::WidgetNodePtr& node);
    void initNodeState();
    void nodeDoubleClick(const model::WidgetNodePtr& node);

    // --- Structure and geometry ---------------------------------------------------------------
    void dragWidgetComplete(model::WidgetType kind, QPointF dropScreenPoint);
    void moveUpNode(const model::WidgetNode& node, std::vector<model::WidgetNodePtr>* list);
    void moveDownNode(const model::WidgetNode& node, std::vector<model::WidgetNodePtr>* list);
    void pinToTop(const model::WidgetNode& node);
    void pinToBottom(const model::WidgetNode& node);
    void onWidgetPanUpdate(const model::WidgetNode& node, QPointF delta);
    void onWidgetGroupUpdate(QPointF delta);
    // One step of a resize handle, in page units: its edge follows the pointer by whole units
    // (truncated), then snaps.
    void onWidgetResizeUpdate(const model::WidgetNode& node, model::Location handle, QPointF delta);
    void clearAlignLine();
    void onHorizontalSpaceChanged(int gap);
    void onVerticalSpaceChanged(int gap);

    // --- What the editing screen's views hand in --------------------------------------------
    // The screen's first build: the project is shown (see present) with an empty multi-selection,
    // every node on its property tab and its saved selection selected. Nothing is saved here (the
    // home window saves a newly shown project itself).
    void showProject(model::Project project);
    // The pages header's add-page button.
    void addPage();
    // The tree's rename in place: the field opens with the node's translated name and commits a
    // non-empty text as the new name; an empty one keeps the name and warns.
    void startRename(qint64 id);
    void commitRename(qint64 id, const QString& text);
    // Escape in the field: the rename ends and the name stays as it was.
    void cancelRename(qint64 id);
    // A tree row pressed (Control held: a Ctrl selection) and a row's expander toggled.
    void treeRowPress(qint64 id, bool control);
    void setExpanded(qint64 id, bool expanded);
    // A tree row dragged onto another row: whether the rules allow it, and the drop itself (true
    // when it moved the node).
    bool treeCanDrop(qint64 nodeId, qint64 targetId) const;
    bool treeDrop(qint64 nodeId, qint64 targetId);
    // The property column's Property (0) and Interaction (1) tabs.
    void setPropertyTab(qint64 id, int state);

    // Taps on the canvas. A tap on an element (Control held: a Ctrl selection), a double tap, a
    // secondary press on an element (selects it before its menu opens), a tap on the page's
    // background, and where a secondary press fell (window coordinates).
    void elementTap(qint64 id, bool control);
    void elementDoubleTap(qint64 id);
    void elementSecondaryPress(qint64 id);
    void pageBackgroundTap();
    void storeSecondaryTap(QPointF windowPoint);

    // Gestures. Every step follows the pointer at every zoom: an element's own drag comes in page
    // pixels; the frames report screen pixels, which are turned into page pixels here. Every step
    // places the element from where the gesture started and the pointer's whole movement since,
    // then snaps (see GestureTracker::DragTrail). endGesture takes the one
    // snapshot of the gesture, or none (and the dirty flag as it was) when it changed nothing.
    void onElementDrag(qint64 id, QPointF pageDelta);
    void onResizeHandleDrag(qint64 id, model::Location handle, QPointF screenDelta);
    void onGroupFrameDrag(QPointF screenDelta);
    void endGesture();

    // The sibling under a point of the group frame, relative to its top-left corner at `zoom`: the
    // first in list order whose box holds the point (edges included). Hidden containers neither
    // draw nor catch taps.
    static model::WidgetNodePtr getClickChild(const std::vector<model::WidgetNodePtr>& selection,
                                              const std::vector<model::WidgetNodePtr>& siblings, QPointF point,
                                              double zoom);
    // A tap in the group frame at a point relative to its corner.
    void groupFrameTap(QPointF framePoint, bool control);

    // A key of the editing screen: true when it was one of the table's and was run. Nothing runs
    // while a text field holds the focus.
    bool handleShortcutKey(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    void runShortcut(EditShortcut shortcut);

    // --- Clipboard and deletion ---------------------------------------------------------------
    void handleCopy();
    void handleCut();
    QCoro::Task<> handlePaste();
    void handleDelete();
    bool checkPaste() const { return m_clipboard.element() != nullptr; }
    // What copy and cut keep for a paste.
    const NodeClipboard& clipboard() const { return m_clipboard; }
    // The canvas element menus: act on that one element, also inside a multi-selection.
    void menuCopyNode(const model::WidgetNodePtr& node);
    void menuCutNode(const model::WidgetNodePtr& node);
    void menuDeleteNode(const model::WidgetNodePtr& node);
    // The canvas page menu's paste at the secondary tap; `container` the one the menu opened on.
    QCoro::Task<> menuPaste(model::WidgetNodePtr container);
    // The tree's delete of a page or an element (never the last page).
    void treeDeleteNode(const model::WidgetNodePtr& node);
    QCoro::Task<> copyPage(model::WidgetNodePtr page);
    QCoro::Task<> saveWidget(QPointF screenPoint, model::WidgetNodePtr element, model::WidgetNodePtr container);
    QCoro::Task<> saveWidgetGroup(std::vector<QPointF> screenPoints, std::vector<model::WidgetNodePtr> elements,
                                  model::WidgetNodePtr container);
    bool removeNode(std::vector<model::WidgetNodePtr>& list, const model::WidgetNode& node);
    // All or nothing: when one node is not found, none is removed.
    bool removeNodeList(std::vector<model::WidgetNodePtr>& list, const std::vector<model::WidgetNodePtr>& nodes);
    model::WidgetNodePtr resetSelectNode(const model::WidgetNode& node);
    model::WidgetNodePtr resetNodeGroup(const std::vector<model::WidgetNodePtr>& members);

    // --- Property edits -----------------------------------------------------------------------
    // The setters of the property column. Each takes the node by id, so a panel never holds a
    // node; an id that names nothing (any more) changes nothing.

    // What one edit asks for after its write.
    struct EditEffects {
        QStringList rebuild; // view ids, rebuilt whether or not anything changed
        bool save = false;   // the project is saved after a change
        bool marksModified = true; // false: the snapshot alone (the property tab)
    };
    // The one way a property edit reaches the project: looks the node up by id, runs `write`,
    // which answers whether it changed anything, and only then marks the project modified and
    // takes one snapshot, then rebuilds `effects.rebuild` and saves when asked. An edit that
    // changes nothing only rebuilds. True when the node was found and changed.
    bool editNode(qint64 nodeId, const std::function<bool(model::WidgetNode&)>& write, const EditEffects& effects);
    // The same for an edit of the project as a whole (page size, the multi-selection).
    bool editProject(const std::function<bool(model::Project&)>& write, const EditEffects& effects);

    void setNodePosition(qint64 nodeId, double x, double y);
    void setNodeWidth(qint64 nodeId, int width);
    void setNodeHeight(qint64 nodeId, int height);
    void setBackgroundColorShow(qint64 nodeId, bool show);
    void setFontColorShow(qint64 nodeId, bool show);
    void setBorderColorShow(qint64 nodeId, bool show);
    void setBorderWidth(qint64 nodeId, int width);
    void setBold(qint64 nodeId, bool on);
    void setItalic(qint64 nodeId, bool on);
    void setUnderline(qint64 nodeId, bool on);
    void setFontSize(qint64 nodeId, int size);
    void setAlign(qint64 nodeId, int align);
    void setLineSpace(qint64 nodeId, int space);
    void setLetterSpace(qint64 nodeId, int space);
    void setFontFamily(qint64 nodeId, const QString& family);
    void setText(qint64 nodeId, const QString& text);
    // The text of the button state the panel edits.
    void setButtonText(qint64 nodeId, const QString& text);
    void setRadii(qint64 nodeId, int topLeft, int topRight, int bottomLeft, int bottomRight);
    // Which of a button's states the panels edit (0 released, 1 pressed); in memory only.
    void setButtonState(qint64 nodeId, int buttonState);
    // The fast fill's writes, with the image prepared for the other state.
    void setFastFill(qint64 nodeId, const QString& imagePath);
    // The whole fast fill: copies the shown state's image first, then the writes.
    QCoro::Task<> fastFill(qint64 nodeId);
    // Image setters save the project; the file a path replaces is retired, never deleted at once.
    void setButtonImage(qint64 nodeId, const QString& path);
    void setImagePath(qint64 nodeId, const QString& path);
    void setPageBackgroundImage(qint64 nodeId, const QString& path);
    // The video and its first-frame image; saves only when the path is cleared.
    QCoro::Task<> setVideoPath(qint64 nodeId, QString path);
    void setDefaultDisplay(qint64 nodeId, int display);
    void setSliderDirection(qint64 nodeId, int direction);
    void setSliderMinimum(qint64 nodeId, int value);
    void setSliderMaximum(qint64 nodeId, int value);
    void setSliderDefault(qint64 nodeId, int value);
    // The project's page size and that of every page, within the range a new project takes;
    // a side outside it is refused with the create window's message (false).
    bool setPageWidth(int width);
    bool setPageHeight(int height);
    // The multi-selection: each axis given is its own edit; an absent value changes nothing.
    void setGroupPosition(std::optional<double> x, std::optional<double> y);
    void setGroupSize(std::optional<int> width, std::optional<int> height);
    void setHorizontalGap(int gap);
    void setVerticalGap(int gap);

    // Whether a slider's range may be typed; may take the range of a dynamic command it drives.
    bool sliderRangeEditable(qint64 nodeId);
    // A picker tile's tap: the file dialog, a copy into the project's media folder, the setter.
    QCoro::Task<> pickNodeMedia(qint64 nodeId);
    // A picker tile's delete button.
    void removeNodeMedia(qint64 nodeId);
    void setMediaCopier(std::shared_ptr<MediaCopier> copier) { m_mediaCopier = std::move(copier); }

    // --- Files --------------------------------------------------------------------------------
    // True when the project was written (or there is none); on failure the dirty flag stays and
    // a warning says why. Written along the saver's road (project_saver.h): an earlier save of the
    // file ends first, and the dirty flag is cleared only when the file holds the present state.
    // `state`, when given, is that state already frozen (the history's present entry just after
    // a snapshot of everything), written as it is instead of a fresh copy of the project; its
    // write begins, in its place among the file's writes, once `start` has completed.
    QCoro::Task<bool> saveProject(std::shared_ptr<const model::Project> state = nullptr,
                                  storage::ProjectFileWriter::Start start = {});
    QCoro::Task<> handleSave();
    // Offers to save a modified project, once the writes under way have ended (one of them may
    // make it saved).
    QCoro::Task<ConfirmSaveResult> confirmSave();
    // Until no project file is being written or waits to be (the spinner shows meanwhile).
    QCoro::Task<> settleSaves();
    // Before the window closes: confirmSave, then the last write ends with its place in the
    // recent list.
    QCoro::Task<ConfirmSaveResult> confirmClose();
    QCoro::Task<> openProject();
    // Another project into the screen: shown (see present) as it was stored, with its selection
    // flags, expanded rows, property tabs and multi-selection, and saved.
    void toEditProjectPage(model::Project project);
    QCoro::Task<bool> saveAs();
    // "" when done, else what failed. `skip` (a folder inside the source) is left out.
    static QCoro::Task<QString> copyDir(QString source, QString destination, QString skip = {});
    void saveCommands(const QString& projectJson);
    void saveCommands(std::string_view projectJson);
    // The same with the project as records: what a window of this process hands back.
    void saveReturnedProject(model::Project project);
    QCoro::Task<QString> getVideoThumbnail(QString videoPath, int width, int height);
    QString getThumbPath(const QString& videoPath) const;
    void startCommandWindowPage();

    void setUploadDialogFactory(UploadDialogFactory f) { m_uploadFactory = std::move(f); }
    void showUploadPageDialog(std::vector<net::DeviceInfo> panels);
    void showPreviewDialog();

    // The media files nodes stopped naming, deleted once neither the undo history, the saved
    // file, a write under way, the clipboard nor the open project names them: at the next save
    // or when the project is closed.
    MediaLedger& media() { return m_media; }

    // How deep an element may lie (a page is 0): deep enough that it can still carry interactions,
    // whose groups and actions nest two more levels, within what a project file holds.
    static constexpr int kLevelsForInteractions = 2;
    static constexpr int kMaxElementDepth = model::json::kMaxNesting - kLevelsForInteractions;
    // The levels of records a node needs below its own in a project file: its subtree's and its
    // interactions' (a crafted action may hold actions), at least room for a group and an action.
    static int levelsNeeded(const model::WidgetNode& node);

    // Bumped whenever another project object takes the open project's place.
    quint64 generation() const { return m_generation; }
    // The elements written in place since a view last looked (replacing the project, undo and
    // redo count as everything).
    const TouchLog& touchLog() const { return m_touchLog; }

signals:
    // The guides were replaced: the guide layer repaints.
    void alignLinesChanged();
    // 100 ms after a double tap on a text or button: its content field takes the focus.
    void contentFocusRequested(qint64 nodeId);

private:
    using Located = NodeIndex::Located;
    // The node with the id in the open project, through the index.
    std::optional<Located> locate(qint64 id) const { return m_nodes.locate(value().project.get(), id, m_generation); }
    std::optional<Located> selectionHint() const;
    // What changed since the present snapshot, with where the property panels edit (the focus
    // page, the selected node and the multi-selection); none when everything may have.
    ProjectHistory::TouchedPages pendingChanges();
    void markTouched(const model::WidgetNode& node);
    void markTouched(const Located& loc);
    // Anything may have changed: the next snapshot and every view read everything anew.
    void markAllTouched();
    QCoro::Task<> createProject(model::Project project);
    // The node a side window's message names, or null with a console line.
    model::WidgetNodePtr messageTarget(const char* method, qint64 nodeId) const;
    // The end of a side window's edit of `node`: touched, dirty flag, snapshot, rebuilds.
    void finishSideWindowEdit(model::WidgetNode& node, bool modified, bool snapshot, const QStringList& rebuild);
    void moveInteraction(qint64 nodeId, qint64 actionId, int step);
    // Asks whether another project's file of the same name may be replaced; true for "overwrite".
    static QCoro::Task<bool> confirmOverwrite(framework::UiServices* services);
    void markModified()
    {
        value().isModified = true;
        ++m_editCount;
        m_nodes.treeChanged();
    }
    void rebuildSelection();
    void replaceProject(model::Project project);
    // The one way a project comes into the screen: it becomes the open one at no pan and 100%,
    // unmodified, with no rename open (the field named a node of the project before), the media
    // of the project before it cleaned up, and its first snapshot, which re-resolves the stored
    // multi-selection. `firstBuild`: the multi-selection is emptied, every node goes to its
    // property tab and the saved selection is selected first; a project loaded later keeps them.
    void present(model::Project project, bool firstBuild);
    void dragStep(const model::WidgetNode& node, QPointF delta, std::optional<model::Location> handle);
    // Moves the node one place along its sibling list (-1 up, 1 down); nothing at either end.
    void swapWithNeighbour(const model::WidgetNode& node, std::vector<model::WidgetNodePtr>* list, int step);
    // Moves the node to the front or the back of its sibling list.
    void pinToEnd(const model::WidgetNode& node, bool front);
    // Lines the multi-selection up along one axis, `gap` apart, in the order of their positions.
    void spaceGroup(int gap, double model::WidgetNode::*position, int model::WidgetNode::*extent);
    void removeForCut(const model::WidgetNodePtr& node, bool toClipboard);
    // Cut (toClipboard) or delete of the selected element or the whole multi-selection.
    void removeSelection(bool toClipboard);
    // Undo (back) or redo (forward) of one snapshot.
    void stepHistory(bool forward);
    // Copies of the media the node (and its subtree) names; false when a copy was refused because
    // the media folder leads outside the project (the path is then cleared).
    QCoro::Task<bool> duplicateMedia(model::WidgetNodePtr node, bool wholeSubtree);
    void renewSubtree(model::WidgetNode& node, std::optional<qint64> parentId);
    void collectRetiredCopies(const model::WidgetNode& node);
    // True, after a warning, when an element put into the container would nest deeper than a
    // project file holds, counted as the save counts: one that needs `levelsBelow` levels below
    // its own (levelsNeeded) needs room for them too.
    bool refusedAsTooDeep(const model::WidgetNodePtr& container, int levelsBelow = kLevelsForInteractions);
    // A write of `source` has ended with `outcome`: what the file holds now, and whether that is
    // the present state.
    void noteWritten(const std::shared_ptr<model::Project>& source, const storage::ProjectSaver::Outcome& outcome);

    // The multi-selection's spacing along one axis: an edit when it moves something, else the
    // field is only shown again.
    void setGroupGap(int gap, bool horizontal);
    // A gesture's first step on `nodes` (a gesture already on goes on).
    void beginGesture(const std::vector<model::WidgetNodePtr>& nodes);
    GestureTracker m_gestures;
    Viewport m_viewport{value(), [this](const QStringList& ids) { update(ids); }};

    std::shared_ptr<VideoThumbnailer> m_thumbnailer;
    PreviewDialogFactory m_previewFactory;
    UploadDialogFactory m_uploadFactory;
    std::unordered_set<qint64> m_touchedPages;
    bool m_allTouched = true;
    TouchLog m_touchLog;
    quint64 m_generation = 0;
    quint64 m_editCount = 0;
    NodeIndex m_nodes;
    std::weak_ptr<model::WidgetNode> m_selectedHint;
    quint64 m_selectedHintGeneration = 0;
    // The open project's saves: the states on their way to the file and what the file holds.
    storage::ProjectSaver m_saver;
    // Property edits: the media copies.
    std::shared_ptr<MediaCopier> m_mediaCopier = std::make_shared<StorageMediaCopier>();
    // What names media beside the saved file: the states on their way to it, the clipboard, and
    // unless `closing` the open project and its history.
    QSet<QString> mediaNamedElsewhere(bool closing) const;
    static QString mediaProjectFolder(const model::Project& project) { return MediaLedger::projectFolder(project); }
    MediaLedger m_media{[this](bool closing) { return mediaNamedElsewhere(closing); },
                        [this] { return value().project ? mediaProjectFolder(*value().project) : QString(); }};
    // One image path of a node swapped for another, the replaced file retired with it.
    void replaceImagePath(qint64 nodeId, const QString& path, QString* (*fieldOf)(model::WidgetNode&));
    // Width or height of the project and of every page together.
    bool setPageSize(int model::Project::*projectSide, int model::WidgetNode::*pageSide, int size);
    QCoro::Task<storage::FileResult> mediaFolder(bool image);
    NodeClipboard m_clipboard;
};

} // namespace edit
