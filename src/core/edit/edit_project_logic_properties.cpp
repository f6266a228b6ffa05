// The property column's setters of EditProjectLogic, the media picks and the fast fill.
#include "core/edit/edit_project_logic.h"

#include "core/edit/new_project_request.h"
#include "core/edit/property_rules.h"
#include "core/i18n/language_text.h"
#include "core/storage/file_config.h"
#include "core/storage/image_cache_manager.h"
#include "core/storage/storage_path.h"

#include <QDebug>
#include <QPointer>
#include <QScopeGuard>
#include <initializer_list>

namespace edit {

using model::Project;
using model::WidgetNode;
using model::WidgetNodePtr;
using model::WidgetType;
using storage::StoragePath;

namespace {

const QString kCopyFailedText = QStringLiteral("edit_project_media_copy_failed");
const QString kWrongKindText = QStringLiteral("edit_project_media_wrong_kind");

// Writes only when the value differs and says whether it did. The setters pass this result on to
// editNode or editProject, where it decides whether an edit is marked and gets a snapshot.
template <class T, class U>
bool assign(T& field, const U& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Whether any of the assignments changed its field: every one of them is made first.
template <class... Changed>
bool anyChanged(Changed... changed)
{
    // The assignments are already done when this runs, because they are the arguments of the call;
    // the short-circuit of || skips only finished results. Their order is unspecified, so no
    // assignment may depend on another.
    return (changed || ...);
}

} // namespace

// --- The edit primitive -------------------------------------------------------------------------

bool EditProjectLogic::editNode(qint64 nodeId, const std::function<bool(WidgetNode&)>& write, const EditEffects& effects)
{
    // The write callback changes the node and returns whether it did. Without a project or a node
    // of that id it does not run, nothing is rebuilt and the result is false.
    auto& m = value();
    const WidgetNodePtr node = m.project ? findWidgetNodeWithId(nodeId) : nullptr;
    if (!node)
        return false;
    const bool changed = write(*node);
    if (changed) {
        // The node is touched before addHistory because the snapshot has to hold its new values.
        touchNode(*node);
        if (effects.marksModified)
            markModified();
        addHistory();
    }
    // This stands outside the test for a change: a setter whose value was already stored still
    // gets its views rebuilt, and setButtonState depends on that.
    if (!effects.rebuild.isEmpty())
        update(effects.rebuild);
    if (changed && effects.save)
        saveProject(); // not awaited: a failed save says so itself and keeps the project modified
    return changed;
}

// The counterpart of editNode for edits that reach the project or several nodes. It keeps the same
// order: write, mark, snapshot, rebuild, save. A write that returns false leads to the rebuild
// alone.
bool EditProjectLogic::editProject(const std::function<bool(Project&)>& write, const EditEffects& effects)
{
    auto& m = value();
    if (!m.project)
        return false;
    const bool changed = write(*m.project);
    if (changed) {
        if (effects.marksModified)
            markModified();
        addHistory();
    }
    if (!effects.rebuild.isEmpty())
        update(effects.rebuild);
    if (changed && effects.save)
        saveProject();
    return changed;
}

// --- Plain setters ------------------------------------------------------------------------------

namespace {
// View ids and node ids travel in one string list to update, so a node's numeric id is turned into
// text here.
QString idText(qint64 id) { return QString::number(id); }
} // namespace

// Both coordinates form one edit: moving a node from (10, 20) to (10, 35) calls addHistory once,
// and sending (10, 35) again does not call it at all.
void EditProjectLogic::setNodePosition(qint64 nodeId, double x, double y)
{
    const auto& m = value();
    editNode(nodeId, [&](WidgetNode& n) { return anyChanged(assign(n.x, x), assign(n.y, y)); },
             {{m.previewViewId, m.borderViewId, idText(nodeId)}});
}

void EditProjectLogic::setNodeWidth(qint64 nodeId, int width)
{
    const auto& m = value();
    editNode(nodeId, [&](WidgetNode& n) { return assign(n.width, width); },
             {{m.previewViewId, m.borderViewId, idText(nodeId)}});
}

void EditProjectLogic::setNodeHeight(qint64 nodeId, int height)
{
    const auto& m = value();
    editNode(nodeId, [&](WidgetNode& n) { return assign(n.height, height); },
             {{m.previewViewId, m.borderViewId, idText(nodeId)}});
}

// Generates setters that differ only in the field they write. They rebuild the preview and the
// node itself, but not the border view, which the position and size setters also rebuild. A
// property whose change needs another view needs a setter of its own.
#define QV_CANVAS_SETTER(name, type, field)                                                                     \
    void EditProjectLogic::name(qint64 nodeId, type v)                                                          \
    {                                                                                                           \
        const auto& m = value();                                                                                \
        editNode(nodeId, [&](WidgetNode& n) { return assign(n.field, v); }, {{m.previewViewId, idText(nodeId)}}); \
    }

QV_CANVAS_SETTER(setBackgroundColorShow, bool, isBackgroundColorShow)
QV_CANVAS_SETTER(setFontColorShow, bool, isFontColorShow)
QV_CANVAS_SETTER(setBorderColorShow, bool, isImageBorderColorShow)
QV_CANVAS_SETTER(setBorderWidth, int, borderWidth)
QV_CANVAS_SETTER(setBold, bool, isBold)
QV_CANVAS_SETTER(setItalic, bool, isItalic)
QV_CANVAS_SETTER(setUnderline, bool, isUnderline)
QV_CANVAS_SETTER(setFontSize, int, fontSize)
QV_CANVAS_SETTER(setAlign, int, align)
QV_CANVAS_SETTER(setLineSpace, int, lineSpace)
QV_CANVAS_SETTER(setLetterSpace, int, letterSpace)
QV_CANVAS_SETTER(setFontFamily, const QString&, fontFamily)
QV_CANVAS_SETTER(setDefaultDisplay, int, defaultDisplay)
#undef QV_CANVAS_SETTER

namespace {
// A content field left as it was filled (the translation of a stored text key) is no edit.
bool assignContent(QString& field, const QString& typed)
{
    // If the field holds a key that translates to "Button", getting "Button" back returns false
    // and the key stays stored. Typing "Start" replaces the key with that literal text.
    if (field == typed || i18n::LanguageText::translate(field) == typed)
        return false;
    field = typed;
    return true;
}
} // namespace

void EditProjectLogic::setText(qint64 nodeId, const QString& text)
{
    const auto& m = value();
    editNode(nodeId, [&](WidgetNode& n) { return assignContent(n.text, text); }, {{m.previewViewId, idText(nodeId)}});
}

void EditProjectLogic::setButtonText(qint64 nodeId, const QString& text)
{
    const auto& m = value();
    // The state being edited picks the field: 0 writes text, any other value writes pressText, so
    // the label of the other state is left alone.
    editNode(nodeId, [&](WidgetNode& n) { return assignContent(n.buttonState != 0 ? n.pressText : n.text, text); },
             {{m.previewViewId, idText(nodeId)}});
}

void EditProjectLogic::setRadii(qint64 nodeId, int topLeft, int topRight, int bottomLeft, int bottomRight)
{
    const auto& m = value();
    editNode(nodeId,
             [&](WidgetNode& n) {
                 // The four corners count as one edit. Going from 4, 4, 4, 4 to 8, 4, 4, 4 changes
                 // a single field and still takes one snapshot for the whole call.
                 return anyChanged(assign(n.borderRadiusTopLeft, topLeft), assign(n.borderRadiusTopRight, topRight),
                                   assign(n.borderRadiusBottomLeft, bottomLeft),
                                   assign(n.borderRadiusBottomRight, bottomRight));
             },
             {{m.previewViewId, idText(nodeId)}});
}

void EditProjectLogic::setButtonState(qint64 nodeId, int buttonState)
{
    // Which state the panels edit lives in memory only: the file does not change, so there is
    // nothing to mark and no snapshot, only the canvas and the panel to show the chosen state.
    const auto& m = value();
    editNode(nodeId,
             [&](WidgetNode& n) {
                 n.buttonState = buttonState;
                 // Returning false although the field was written makes editNode skip the touch,
                 // the mark, the snapshot and the save, while the rebuild still runs.
                 return false;
             },
             {{m.previewViewId, m.editViewId, idText(nodeId)}});
}

void EditProjectLogic::setSliderDirection(qint64 nodeId, int direction)
{
    const auto& m = value();
    // The rule writes the node itself, and its answer is what editNode takes as "changed".
    editNode(nodeId, [&](WidgetNode& n) { return rules::applySliderDirection(n, direction); },
             {{m.previewViewId, m.borderViewId, m.editViewId, idText(nodeId)}});
}

namespace {
bool assignRange(WidgetNode& n, const rules::SliderRange& r)
{
    // The slider rules hand back a whole range, so all three values are compared. When a new limit
    // also shifts the default, the move is still one edit with one snapshot.
    return anyChanged(assign(n.sliderMinValue, r.min), assign(n.sliderMaxValue, r.max), assign(n.sliderDefaultValue, r.def));
}
} // namespace

void EditProjectLogic::setSliderMinimum(qint64 nodeId, int v)
{
    const auto& m = value();
    // The edit view is rebuilt too, so the panel shows the range the rule settled on even where
    // that is not the number typed.
    editNode(nodeId, [&](WidgetNode& n) { return assignRange(n, rules::applySliderMinimum(rules::sliderRangeOf(n), v)); },
             {{m.previewViewId, m.editViewId, idText(nodeId)}});
}

void EditProjectLogic::setSliderMaximum(qint64 nodeId, int v)
{
    const auto& m = value();
    editNode(nodeId, [&](WidgetNode& n) { return assignRange(n, rules::applySliderMaximum(rules::sliderRangeOf(n), v)); },
             {{m.previewViewId, m.editViewId, idText(nodeId)}});
}

void EditProjectLogic::setSliderDefault(qint64 nodeId, int v)
{
    const auto& m = value();
    // What is compared and stored is the limited value, not v. If the limit brings v back to the
    // present default, nothing changes and no snapshot is taken.
    editNode(nodeId,
             [&](WidgetNode& n) { return assign(n.sliderDefaultValue, rules::limitSliderDefault(rules::sliderRangeOf(n), v)); },
             {{m.previewViewId, idText(nodeId)}});
}

bool EditProjectLogic::sliderRangeEditable(qint64 nodeId)
{
    auto node = findWidgetNodeWithId(nodeId);
    // A node that is not found counts as editable.
    if (!node)
        return true;
    // enableInputSliderValue answers the question but may also rewrite these three values on the
    // node, so they are copied first to notice that afterwards.
    const int min = node->sliderMinValue, max = node->sliderMaxValue, def = node->sliderDefaultValue;
    const bool editable = node->enableInputSliderValue(value().project.get());
    // A range taken from a command is not an edit of its own, but the next snapshot must hold it.
    if (min != node->sliderMinValue || max != node->sliderMaxValue || def != node->sliderDefaultValue)
        touchNode(*node);
    return editable;
}

// --- Page size ----------------------------------------------------------------------------------

bool EditProjectLogic::setPageSize(int model::Project::*projectSide, int model::WidgetNode::*pageSide, int size)
{
    // The two member pointers name the same side on the project and on its pages, so width and
    // height share this code. The result tells whether the size was accepted: true also when it
    // was already the current one, false without a project or outside the allowed range.
    const auto& m = value();
    if (!m.project)
        return false;
    // The size the create window allows: a page the panels can show and the preview can lay out.
    if (size < kMinPageSide || size > kMaxPageSide) {
        showToast(pageSideRangeText());
        return false;
    }
    editProject(
        [&](Project& p) {
            // The project's own side and the side of each page are kept equal. The |= below does
            // not short-circuit, so pages are written even after an earlier change: with the
            // project at 480, pages at 480 and 320 and a size of 480, only the second page changes
            // and the result is true.
            bool changed = assign(p.*projectSide, size);
            for (const auto& page : p.widgetNodeList)
                changed |= assign((*page).*pageSide, size);
            // This has to happen inside the write, because editProject takes its snapshot as soon
            // as the write returns.
            if (changed)
                touchAll();
            return changed;
        },
        {{m.previewViewId}});
    return true;
}

bool EditProjectLogic::setPageWidth(int width) { return setPageSize(&Project::width, &model::WidgetNode::width, width); }

bool EditProjectLogic::setPageHeight(int height)
{
    return setPageSize(&Project::height, &model::WidgetNode::height, height);
}

// --- The multi-selection ------------------------------------------------------------------------

namespace {
// Takes the fixed view ids by value and appends the id of each group member, so one update call
// covers the views and the members. The members must not be null.
QStringList withMembers(QStringList ids, const std::vector<WidgetNodePtr>& group)
{
    for (const auto& member : group)
        ids << QString::number(member->id);
    return ids;
}

// One edit per axis given, so each can be undone on its own; members end on one common value.
template <class T>
void editGroupAxes(EditProjectLogic& logic, std::initializer_list<std::pair<std::optional<T>, T WidgetNode::*>> axes,
                   const QStringList& rebuilds)
{
    // With x = 12 and no y, only x is written. With both given, editProject runs twice and takes
    // the snapshot for x before the one for y. An axis on which all members already have the value
    // takes none.
    for (const auto& axis : axes) {
        const std::optional<T>& value = axis.first;
        T WidgetNode::*field = axis.second;
        if (!value)
            continue;
        logic.editProject(
            [&](Project& p) {
                bool changed = false;
                // The |= evaluates assign for each member, so the loop does not stop writing at
                // the first one that changed.
                for (const auto& member : p.widgetGroup)
                    changed |= assign((*member).*field, *value);
                return changed;
            },
            {rebuilds});
    }
}
} // namespace

void EditProjectLogic::setGroupPosition(std::optional<double> x, std::optional<double> y)
{
    const auto& m = value();
    if (!m.project)
        return;
    // The type is named in the call because it cannot be deduced from the nested braces. The
    // rebuild list is built once and serves both axes.
    editGroupAxes<double>(*this, {{x, &WidgetNode::x}, {y, &WidgetNode::y}},
                          withMembers({m.previewViewId, m.borderViewId}, m.project->widgetGroup));
}

void EditProjectLogic::setGroupSize(std::optional<int> width, std::optional<int> height)
{
    const auto& m = value();
    if (!m.project)
        return;
    editGroupAxes<int>(*this, {{width, &WidgetNode::width}, {height, &WidgetNode::height}},
                       withMembers({m.previewViewId, m.borderViewId, m.editViewId}, m.project->widgetGroup));
}

namespace {
bool spacingChanges(const std::vector<WidgetNodePtr>& group, int gap, bool horizontal)
{
    // Asks the spacing rule where the members would stand and compares that with where they are,
    // so spaced[i] has to belong to group[i]. An empty group gives false.
    const auto spaced = rules::spacedPositions(group, gap, horizontal);
    for (size_t i = 0; i < group.size(); ++i)
        if (spaced[i] != (horizontal ? group[i]->x : group[i]->y))
            return true;
    return false;
}
} // namespace

void EditProjectLogic::setGroupGap(int gap, bool horizontal)
{
    const auto& m = value();
    if (!m.project)
        return;
    // Only a gap that would move at least one member goes on to the space handlers. Entering the
    // gap the group already has just rebuilds the two views.
    if (!spacingChanges(m.project->widgetGroup, gap, horizontal))
        update({m.previewViewId, m.borderViewId});
    else if (horizontal)
        onHorizontalSpaceChanged(gap);
    else
        onVerticalSpaceChanged(gap);
}

void EditProjectLogic::setHorizontalGap(int gap) { setGroupGap(gap, true); }
void EditProjectLogic::setVerticalGap(int gap) { setGroupGap(gap, false); }

// --- Images -------------------------------------------------------------------------------------

namespace {
// The path a setter replaces stays on disk while anything (undo included) names it.
QString* imageFieldOf(WidgetNode& n, WidgetType expected)
{
    // The expected type comes from the caller rather than from the node. For a button the state
    // being edited then picks between the normal and the pressed picture.
    switch (expected) {
    case WidgetType::image:
        return &n.imagePath;
    case WidgetType::button:
        return n.buttonState != 0 ? &n.pressBackgroundImagePath : &n.backgroundImagePath;
    default:
        return &n.backgroundImagePath;
    }
}
} // namespace

// fieldOf is a plain function pointer, so only lambdas without captures can be passed. It is
// called inside the write, which means a button's state is read at the moment of the edit.
void EditProjectLogic::replaceImagePath(qint64 nodeId, const QString& path, QString* (*fieldOf)(WidgetNode&))
{
    const auto& m = value();
    editNode(nodeId,
             [&](WidgetNode& n) {
                 QString& field = *fieldOf(n);
                 // This must be a copy: field is a reference and names the new path once assign
                 // has run, while the retirement below needs the old one.
                 const QString before = field;
                 if (!assign(field, path))
                     return false;
                 m_media.retireIfReplaced(before, path);
                 return true;
             },
             {{m.previewViewId, m.editViewId, idText(nodeId)}, true});
}

void EditProjectLogic::setButtonImage(qint64 nodeId, const QString& path)
{
    replaceImagePath(nodeId, path, [](WidgetNode& n) { return imageFieldOf(n, WidgetType::button); });
}

void EditProjectLogic::setImagePath(qint64 nodeId, const QString& path)
{
    replaceImagePath(nodeId, path, [](WidgetNode& n) { return &n.imagePath; });
}

void EditProjectLogic::setPageBackgroundImage(qint64 nodeId, const QString& path)
{
    replaceImagePath(nodeId, path, [](WidgetNode& n) { return &n.backgroundImagePath; });
}

// --- Fast fill ----------------------------------------------------------------------------------

void EditProjectLogic::setFastFill(qint64 nodeId, const QString& imagePath)
{
    const auto& m = value();
    editNode(nodeId,
             [&](WidgetNode& n) {
                 // The target's path is read before applyFastFill overwrites it; afterwards there
                 // would be no record of which file was replaced.
                 const QString replaced = rules::fastFillTarget(n);
                 if (!rules::applyFastFill(n, imagePath))
                     return false;
                 m_media.retireIfReplaced(replaced, imagePath);
                 return true;
             },
             {{m.previewViewId, m.editViewId, idText(nodeId)}, true});
}

// Fills the other state of a button with the picture of the state being edited. It notes the
// generation, state and source first, copies the file, and checks all three again after the wait,
// since the user can go on editing meanwhile. Nodes that are not buttons are ignored.
QCoro::Task<> EditProjectLogic::fastFill(qint64 nodeId)
{
    auto node = findWidgetNodeWithId(nodeId);
    if (!node || node->type != WidgetType::button)
        co_return;
    const quint64 generation = m_generation;
    const int buttonState = node->buttonState;
    const QString source = rules::fastFillSource(*node);
    QString copy;
    if (!source.isEmpty() && StoragePath::exists(source)) {
        // The other state gets a file of its own: a later change of one state never takes the
        // other's picture with it.
        QPointer<EditProjectLogic> self(this);
        // The copier is held in a local so that the call does not go through this object while the
        // coroutine waits.
        auto copier = m_mediaCopier;
        const QString folder = StoragePath::parentDir(source);
        const QString projectFolder = value().project ? mediaProjectFolder(*value().project) : QString();
        // The copy lands beside its source, so the source's folder is checked before anything is
        // written. Outside the project's media folder the fill ends with a message and the button
        // keeps what it has.
        if (!storage::ImageCacheManager::isProjectMediaFolder(folder, projectFolder)) {
            qWarning().noquote() << "fastFill: not copied into" << folder << "outside the project folder";
            showToast(storage::FileConfig::kMediaFolderOutside);
            co_return;
        }
        const storage::FileResult copied = co_await copier->copyBeside(source, folder);
        // Once the logic is gone, m_media may not be used either. The new file is therefore
        // removed through the cache manager, with nothing but locals.
        if (!self) {
            if (copied.ok())
                storage::ImageCacheManager::removeCache(copied.path, projectFolder); // not awaited
            co_return;
        }
        if (!copied.ok()) {
            qWarning().noquote() << "fastFill:" << copied.error;
            showToast(kCopyFailedText);
            co_return;
        }
        auto again = m_generation == generation ? findWidgetNodeWithId(nodeId) : nullptr;
        // If the button went from state 0 to state 1 during the copy, the fill would now run in
        // the other direction. A changed source would leave the copy showing an outdated picture.
        // In both cases the new file is dropped and the node stays as it is.
        if (!again || again->buttonState != buttonState || rules::fastFillSource(*again) != source) {
            m_media.dropNew(copied.path, projectFolder);
            co_return;
        }
        copy = copied.path;
    }
    // The path is still empty when the source is empty or its file no longer exists; the fill then
    // runs with an empty path instead of a copy.
    setFastFill(nodeId, copy);
}

// --- Video --------------------------------------------------------------------------------------

QCoro::Task<> EditProjectLogic::setVideoPath(qint64 nodeId, QString path)
{
    // There are two routes. An empty path clears the video and its first frame in one edit without
    // waiting. Any other path goes onto the node at once, and the edit is completed after the
    // thumbnail has been made.
    auto node = findWidgetNodeWithId(nodeId);
    if (!node)
        co_return;
    const auto& m = value();
    // The view ids are copied into this value before the wait, so the edit at the end does not
    // need to read them again.
    const EditEffects effects{{m.previewViewId, m.editViewId, idText(nodeId)}, path.isEmpty()};
    if (path.isEmpty()) {
        editNode(nodeId,
                 [&](WidgetNode& n) {
                     const QString video = n.videoPath, image = n.videoFirstImagePath;
                     // A node without video and image is no edit: no snapshot is taken and only
                     // the views are rebuilt.
                     if (video.isEmpty() && image.isEmpty())
                         return false;
                     n.videoPath.clear();
                     n.videoFirstImagePath.clear();
                     m_media.retireIfReplaced(video, {});
                     m_media.retireIfReplaced(image, {});
                     return true;
                 },
                 effects);
        co_return;
    }
    // The path is the node's at once, so a later pick replaces it; the first-frame image, the
    // flag and the snapshot follow when the image is made.
    const QString oldVideo = node->videoPath;
    node->videoPath = path;
    m_media.retireIfReplaced(oldVideo, path);
    // Touching the node now lets a snapshot that some other edit takes during the wait hold the
    // new path.
    touchNode(*node);
    const QSize size = rules::thumbnailSize(node->width, node->height);
    const quint64 generation = m_generation;
    const QString projectFolder = m.project ? mediaProjectFolder(*m.project) : QString();
    QPointer<EditProjectLogic> self(this);
    const QString image = co_await getVideoThumbnail(path, size.width(), size.height());
    if (!self)
        co_return;
    auto again = m_generation == generation ? findWidgetNodeWithId(nodeId) : nullptr;
    // A newer pick has changed videoPath by now, so comparing it with this call's own path tells
    // whether this call is still the current one.
    if (!again || again->videoPath != path) {
        // The node or the project went, or another video took this one's place: a late image
        // never replaces the newer one, and nothing of this edit stays.
        m_media.dropNew(image, projectFolder);
        m_media.dropNew(path, projectFolder);
        co_return;
    }
    editNode(nodeId,
             [&](WidgetNode& n) {
                 const QString before = n.videoFirstImagePath;
                 // The node already holds the new path, so the change is judged by the one saved
                 // before the wait. Going from a.mp4 to b.mp4 counts as an edit even if both lead
                 // to the same image path.
                 const bool changed = oldVideo != path || before != image;
                 n.videoFirstImagePath = image;
                 m_media.retireIfReplaced(before, image);
                 return changed;
             },
             effects);
}

// --- Media picks --------------------------------------------------------------------------------

QCoro::Task<storage::FileResult> EditProjectLogic::mediaFolder(bool image)
{
    QPointer<EditProjectLogic> self(this);
    co_await storage::FileConfig::initTempDir();
    // The failure carries an empty error on purpose of its caller: pickNodeMedia shows only errors
    // that have text, so a project closed during the wait ends the pick silently.
    if (!self || !value().project)
        co_return storage::FileResult::failure({});
    using storage::FileConfig;
    const QString& name = image ? FileConfig::kImagesFolder : FileConfig::kVideosFolder;
    co_return FileConfig::projectMediaFolder(*value().project, name);
}

// Leads a pick from the file dialog through the extension check, the folder and the copy to the
// setter for the node's type. After each wait self is tested before any member is used, and the
// node is looked up again by its id. Containers, sliders and texts take no media.
QCoro::Task<> EditProjectLogic::pickNodeMedia(qint64 nodeId)
{
    auto* services = ui();
    auto node = findWidgetNodeWithId(nodeId);
    if (!services || !node || node->type == WidgetType::container || node->type == WidgetType::slider
        || node->type == WidgetType::text)
        co_return;
    // Type, state and generation are those from before the dialog; stillWanted later compares the
    // state and the generation with the current ones.
    const WidgetType kind = node->type;
    const bool video = kind == WidgetType::video;
    const int buttonState = node->buttonState;
    const quint64 generation = m_generation;
    QPointer<EditProjectLogic> self(this);

    framework::OpenFileRequest request;
    request.kind = video ? framework::FileKind::Video : framework::FileKind::Image;
    const QString picked = co_await services->openFile(request);
    if (!self)
        co_return;
    if (!video) {
        if (auto* ctx = context())
            ctx->controller().raise(); // after the dialog, also after a cancel
    }
    if (picked.isEmpty())
        co_return;
    // This comes before choose, so a file of the wrong kind does not displace an earlier pick for
    // the same node that is still being copied.
    if (!rules::hasMediaExtension(picked, video)) {
        showToast(kWrongKindText);
        co_return;
    }
    // The number settles races between picks. If a second file is chosen while the first is still
    // being copied, the first one's isLatestChoice fails, and the later pick wins whichever copy
    // ends first.
    const quint64 choice = m_media.choose(nodeId);
    if (video)
        showLoading();
    // Every way out closes the spinner, unless the logic went with it.
    const auto finish = qScopeGuard([&] {
        if (video && self)
            hideLoading();
    });
    // Reads members of this object, so it may only be called after self has been tested. It also
    // fails when the button's state was switched, since the picture was meant for the earlier
    // state.
    auto stillWanted = [&] {
        auto n = m_generation == generation ? findWidgetNodeWithId(nodeId) : nullptr;
        return n && n->buttonState == buttonState && m_media.isLatestChoice(nodeId, choice);
    };
    if (!stillWanted())
        co_return;
    const storage::FileResult folder = co_await mediaFolder(!video);
    if (!self)
        co_return;
    if (!folder.ok() || !stillWanted()) {
        if (!folder.error.isEmpty())
            showToast(folder.error);
        co_return;
    }
    auto copier = m_mediaCopier;
    const QString pickedName = StoragePath::fileName(picked);
    // Worked out before the wait because removing the copy needs it even when the logic no longer
    // exists.
    const QString projectFolder = value().project ? mediaProjectFolder(*value().project) : QString();
    const storage::FileResult copied = co_await copier->copyPicked(picked, pickedName, folder.path);
    if (!self) {
        if (copied.ok())
            storage::ImageCacheManager::removeCache(copied.path, projectFolder); // not awaited
        co_return;
    }
    if (!copied.ok()) {
        qWarning().noquote() << "pickNodeMedia:" << copied.error;
        showToast(kCopyFailedText);
        co_return;
    }
    // No node names this copy yet, so a pick that is no longer wanted has to drop its file here.
    if (!stillWanted()) {
        m_media.dropNew(copied.path, projectFolder);
        co_return;
    }
    m_media.settleChoice(nodeId);
    switch (kind) {
    case WidgetType::video:
        // A QCoro task starts running at once, so the node already has the new path when this call
        // returns; only the thumbnail is still outstanding.
        setVideoPath(nodeId, copied.path); // not awaited: the first frame is made after the spinner
        break;
    case WidgetType::image:
        setImagePath(nodeId, copied.path);
        break;
    case WidgetType::button:
        // The setter picks the field by the current state, which stillWanted has just confirmed to
        // be the one the file was chosen for.
        setButtonImage(nodeId, copied.path);
        break;
    default:
        setPageBackgroundImage(nodeId, copied.path);
        break;
    }
}

// Removing is setting an empty path, so it goes through the same setters and gets the same
// snapshot and retirement of the old file. A button loses only the picture of the state being
// edited. Types without media are left alone.
void EditProjectLogic::removeNodeMedia(qint64 nodeId)
{
    auto node = findWidgetNodeWithId(nodeId);
    if (!node)
        return;
    switch (node->type) {
    case WidgetType::video:
        setVideoPath(nodeId, QString()); // completes at once for an empty path
        break;
    case WidgetType::image:
        setImagePath(nodeId, QString());
        break;
    case WidgetType::button:
        setButtonImage(nodeId, QString());
        break;
    case WidgetType::page:
        setPageBackgroundImage(nodeId, QString());
        break;
    default:
        break;
    }
}

} // namespace edit
