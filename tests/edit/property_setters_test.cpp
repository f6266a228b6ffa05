// The property column's setters through the editing logic: what each marks, snapshots, rebuilds
// and saves; the media picks and the fast fill with their awaits.
#include "property_fixture.h"

#include "core/edit/new_project_request.h"
#include "core/edit/property_fields.h"
#include "core/i18n/language_text.h"
#include "core/model/constants.h"
#include "support/held_writes.h"

namespace edittest {
namespace {

namespace fields = edit::fields;

// The setter tests run the real editing logic on the base fixture's project and look at four
// things after a call: the modified flag, the history size, the set of rebuilt ids and what is
// saved. Save writes go through a worker that can be held back, so the state before a save ends
// can be seen.
class PropertySetters : public PropertyFixture {
protected:
    // These four short names give the ids under which the preview, border, edit and property views
    // are told to rebuild; they keep the expected sets in the tables below readable.
    QString P() { return m().previewViewId; }
    QString B() { return m().borderViewId; }
    QString E() { return m().editViewId; }
    QString H() { return m().propertyViewId; }
    // A node is rebuilt under its own id written as a decimal number, in the same set as the
    // views.
    static QString N(const WidgetNodePtr& n) { return QString::number(n->id); }

    void SetUp() override
    {
        // The worker is put in place before the base SetUp runs. The ids are collected after it,
        // because the views and nodes they come from do not exist earlier.
        saveWorker = writes.worker();
        PropertyFixture::SetUp();
        // The views and the fixture's nodes are all listened to, not just those a test expects, so
        // that a rebuild too many also makes a comparison fail.
        QStringList ids{P(), B(), E(), H()};
        for (const auto& n : {page(), text, button, image, slider, container, video})
            ids << N(n);
        listenAll(ids);
    }

    // The history reduced to the present state, so that one more snapshot shows as a second entry.
    void restartHistory()
    {
        // After this the history size is 1, and one edit makes it 2. The flag and the collected
        // rebuilds are cleared last, so that nothing left by the snapshot or by earlier calls
        // counts in the next check.
        m().history.clear();
        logic->addHistory();
        m().isModified = false;
        takeRebuilds();
    }

    qvtest::HeldWrites writes;
};

// One row per setter: what it writes is checked in the tests below; here what follows the write.
TEST_F(PropertySetters, EverySetterMarksSnapshotsRebuildsAndSavesAsTheTableSays)
{
    const QString family = model::Constants::fontFamilyList().at(1).family;
    // The dirty column is the flag right after the call, while the write is still held. The saved
    // column says whether a save that follows by itself clears the flag again.
    struct Row {
        const char* name;
        std::function<void()> call;
        bool dirty;
        bool snapshot;
        std::function<QSet<QString>()> rebuilds;
        bool saved = false;
    };
    // The set is built together with the table and kept by value, so a row expects the ids that
    // were in force before the first row ran.
    auto ids = [](QSet<QString> s) { return [s] { return s; }; };
    const QString imageFile = mediaFile(QStringLiteral("1.png"));
    const QString buttonFile = mediaFile(QStringLiteral("2.png"));
    const QString pageFile = mediaFile(QStringLiteral("3.png"));
    // The rows run from top to bottom on the same nodes, and many depend on the row before:
    // "position unchanged" is no edit just because the row above wrote 30, 40. A value set again
    // still rebuilds its views, but neither marks nor snapshots. Moving or removing a row can
    // change what a later one expects.
    const std::vector<Row> rows = {
        {"position", [&] { logic->setNodePosition(text->id, 30, 40); }, true, true, ids({P(), B(), N(text)})},
        {"position unchanged", [&] { logic->setNodePosition(text->id, 30, 40); }, false, false, ids({P(), B(), N(text)})},
        {"width", [&] { logic->setNodeWidth(text->id, 90); }, true, true, ids({P(), B(), N(text)})},
        {"height", [&] { logic->setNodeHeight(text->id, 25); }, true, true, ids({P(), B(), N(text)})},
        {"background show", [&] { logic->setBackgroundColorShow(container->id, false); }, true, true, ids({P(), N(container)})},
        {"font-colour show", [&] { logic->setFontColorShow(text->id, false); }, true, true, ids({P(), N(text)})},
        {"border show", [&] { logic->setBorderColorShow(image->id, false); }, true, true, ids({P(), N(image)})},
        {"border width", [&] { logic->setBorderWidth(image->id, 3); }, true, true, ids({P(), N(image)})},
        {"bold", [&] { logic->setBold(text->id, true); }, true, true, ids({P(), N(text)})},
        {"italic", [&] { logic->setItalic(text->id, true); }, true, true, ids({P(), N(text)})},
        {"underline", [&] { logic->setUnderline(text->id, true); }, true, true, ids({P(), N(text)})},
        {"font size", [&] { logic->setFontSize(text->id, 20); }, true, true, ids({P(), N(text)})},
        {"alignment", [&] { logic->setAlign(text->id, 2); }, true, true, ids({P(), N(text)})},
        {"alignment chosen again", [&] { logic->setAlign(text->id, 2); }, false, false, ids({P(), N(text)})},
        {"line spacing", [&] { logic->setLineSpace(text->id, 4); }, true, true, ids({P(), N(text)})},
        {"letter spacing", [&] { logic->setLetterSpace(text->id, -2); }, true, true, ids({P(), N(text)})},
        {"font family", [&] { logic->setFontFamily(text->id, family); }, true, true, ids({P(), N(text)})},
        // The default text's translation, as the field shows it, left as it was: no edit.
        {"text left as filled", [&] { logic->setText(text->id, QStringLiteral("Double-Tap to Edit Text")); }, false, false, ids({P(), N(text)})},
        {"text", [&] { logic->setText(text->id, QStringLiteral("Hello")); }, true, true, ids({P(), N(text)})},
        {"button text", [&] { logic->setButtonText(button->id, QStringLiteral("Go")); }, true, true, ids({P(), N(button)})},
        {"radii", [&] { logic->setRadii(button->id, 1, 2, 3, 4); }, true, true, ids({P(), N(button)})},
        {"button state switched", [&] { logic->setButtonState(button->id, 1); }, false, false, ids({P(), E(), N(button)})},
        {"button state switched back", [&] { logic->setButtonState(button->id, 0); }, false, false, ids({P(), E(), N(button)})},
        {"fast fill", [&] { logic->setFastFill(button->id, QString()); }, true, true, ids({P(), E(), N(button)}), true},
        {"button image", [&] { logic->setButtonImage(button->id, buttonFile); }, true, true, ids({P(), E(), N(button)}), true},
        {"image", [&] { logic->setImagePath(image->id, imageFile); }, true, true, ids({P(), E(), N(image)}), true},
        {"page background image", [&] { logic->setPageBackgroundImage(page()->id, pageFile); }, true, true, ids({P(), E(), N(page())}), true},
        {"video cleared while empty", [&] { await(logic->setVideoPath(video->id, QString())); }, false, false, ids({P(), E(), N(video)})},
        {"video", [&] {
             // From here on first frames are made without waiting for a release. Otherwise the
             // await on the next line would have nothing to end it. The setting also stays for the
             // rows that follow.
             heldThumbs->hold = false;
             await(logic->setVideoPath(video->id, mediaFile(QStringLiteral("4.mp4"), true)));
         }, true, true, ids({P(), E(), N(video)})},
        {"video cleared", [&] { await(logic->setVideoPath(video->id, QString())); }, true, true, ids({P(), E(), N(video)}), true},
        {"display", [&] { logic->setDefaultDisplay(container->id, 0); }, true, true, ids({P(), N(container)})},
        {"direction", [&] { logic->setSliderDirection(slider->id, 1); }, true, true, ids({P(), B(), E(), N(slider)})},
        {"direction chosen again", [&] { logic->setSliderDirection(slider->id, 1); }, false, false, ids({P(), B(), E(), N(slider)})},
        {"minimum", [&] { logic->setSliderMinimum(slider->id, 10); }, true, true, ids({P(), E(), N(slider)})},
        {"maximum", [&] { logic->setSliderMaximum(slider->id, 50); }, true, true, ids({P(), E(), N(slider)})},
        {"default value", [&] { logic->setSliderDefault(slider->id, 30); }, true, true, ids({P(), N(slider)})},
        {"page width", [&] { logic->setPageWidth(1024); }, true, true, ids({P()})},
        {"page height", [&] { logic->setPageHeight(768); }, true, true, ids({P()})},
        // The tab is view state: the present snapshot takes it, no new one.
        {"tab to Interaction", [&] { logic->setPropertyTab(text->id, 1); }, false, false, ids({E(), H()})},
        {"tab already shown", [&] { logic->setPropertyTab(text->id, 1); }, false, false, ids({})},
        {"tab back to Property", [&] { logic->setPropertyTab(text->id, 0); }, false, false, ids({E(), H()})},
        {"an id that names nothing", [&] { logic->setNodeWidth(123456789, 5); }, false, false, ids({})},
    };
    for (const Row& row : rows) {
        // Each row starts from one snapshot, a clear flag and no collected rebuilds, so its result
        // does not depend on how many edits came before.
        restartHistory();
        // A saved row's write waits until the row's first look is taken: a small write can
        // otherwise end on its worker before the call returns, and the flag is rightly cleared.
        if (row.saved)
            writes.hold(1);
        row.call();
        EXPECT_EQ(m().isModified, row.dirty) << row.name;
        // Two entries are the starting snapshot and the one the setter took. More than two would
        // mean one edit needs several undo steps.
        EXPECT_EQ(m().historySize(), row.snapshot ? 2 : 1) << row.name;
        // The whole set is compared, so a missing rebuild and a needless one both fail the row.
        EXPECT_EQ(takeRebuilds(), row.rebuilds()) << row.name;
        writes.release();
        // Once everything set going has ended, a saved row's project is saved and no other row's is.
        settle();
        // The width row, for example, is dirty and not saved, so its flag is still set here. The
        // image row was dirty above, but its own save has cleared the flag by now.
        EXPECT_EQ(m().isModified, row.dirty && !row.saved) << row.name;
    }
    // What the rows wrote.
    EXPECT_EQ(text->x, 30);
    EXPECT_EQ(text->width, 90);
    EXPECT_EQ(text->text, QStringLiteral("Hello"));
    EXPECT_EQ(text->fontFamily, family);
    EXPECT_EQ(text->letterSpace, -2);
    EXPECT_EQ(button->text, QStringLiteral("Go"));
    EXPECT_EQ(image->imagePath, imageFile);
    EXPECT_EQ(page()->backgroundImagePath, pageFile);
    // The clip set by one row was cleared by a later one, so the empty path is the last write.
    EXPECT_EQ(video->videoPath, QString());
    EXPECT_EQ(slider->sliderMinValue, 10);
    EXPECT_EQ(slider->sliderMaxValue, 50);
    EXPECT_EQ(slider->sliderDefaultValue, 30);
    // A new slider is 220 x 30. The direction row swapped the sides once, and choosing the same
    // direction again did not swap them back.
    EXPECT_EQ(slider->width, 30);
    EXPECT_EQ(slider->height, 220);
    EXPECT_EQ(project().width, 1024);
    // The page size belongs to the project, but each page node holds a copy of it, and the setter
    // has to keep them all in step.
    for (const auto& p : project().widgetNodeList)
        EXPECT_EQ(p->width, 1024);
}

TEST_F(PropertySetters, GroupSettersWriteEveryMemberOneSnapshotPerAxis)
{
    // selectNode starts the selection and ctrlSelectNode adds to it. The group setters take no
    // ids; they work on the members selected here.
    logic->selectNode(text);
    logic->ctrlSelectNode(button);
    logic->ctrlSelectNode(image);
    ASSERT_EQ(project().widgetGroup.size(), 3u);
    const QSet<QString> members{N(text), N(button), N(image)};

    restartHistory();
    // An absent value leaves its axis alone. Only x is given, so there is one new snapshot for the
    // three members together and not one for each.
    logic->setGroupPosition(100.0, std::nullopt);
    EXPECT_EQ(takeRebuilds(), members + QSet<QString>({P(), B()}));
    EXPECT_EQ(m().historySize(), 2);
    for (const auto& n : {text, button, image})
        EXPECT_EQ(n->x, 100);

    // X and Y together: two snapshots, and one undo brings back only the former y.
    restartHistory();
    logic->setGroupPosition(100.0, 50.0);
    EXPECT_EQ(m().historySize(), 2); // x was already 100: only y is an edit
    logic->setGroupPosition(120.0, 60.0);
    // Both axes change this time, so two snapshots come on top of the two already there. The x is
    // stored before the y.
    EXPECT_EQ(m().historySize(), 4);
    // The last snapshot holds 120, 60 and the one before it 120, 50, so one step back undoes the y
    // alone.
    logic->handlePreviousHistory();
    // The members are read from the project and not from the fixture's pointers, since an undo may
    // put other node objects in their place.
    for (const auto& n : project().widgetGroup) {
        EXPECT_EQ(n->x, 120);
        EXPECT_EQ(n->y, 50);
    }

    restartHistory();
    logic->setGroupSize(std::nullopt, std::nullopt);
    EXPECT_TRUE(takeRebuilds().isEmpty()); // an absent value: nothing at all
    EXPECT_EQ(m().historySize(), 1);
    const auto group = project().widgetGroup;
    logic->setGroupSize(70, std::nullopt);
    // A new size also rebuilds the edit view, which a new position above did not.
    EXPECT_EQ(takeRebuilds(), QSet<QString>({P(), B(), E(), N(group[0]), N(group[1]), N(group[2])}));
    for (const auto& n : project().widgetGroup)
        EXPECT_EQ(n->width, 70);
    EXPECT_TRUE(m().isModified);
}

TEST_F(PropertySetters, AGapThatChangesNothingOnlyRebuilds)
{
    // The last list holds the positions after the call, in the order text, button, image and not
    // sorted by x.
    struct Case {
        std::vector<double> xs;
        int gap;
        bool edit;
        std::vector<double> after;
    };
    // Each member is 80 wide. With gap 10 the positions 0, 95, 180 become 0, 90, 180, which is an
    // edit, while 0, 90, 180 already fits and is none. A negative gap means overlap: 0, then 0 +
    // 80 - 10 = 70, then 140.
    const std::vector<Case> cases = {
        {{0, 90, 180}, 10, false, {0, 90, 180}},
        {{0, 95, 180}, 10, true, {0, 90, 180}},
        {{200, 0, 100}, 10, true, {180, 0, 90}},
        {{0, 80, 160}, 0, false, {0, 80, 160}},
        {{0, 70, 140}, -10, false, {0, 70, 140}},
    };
    for (const auto& c : cases) {
        const WidgetNodePtr members[] = {text, button, image};
        for (size_t i = 0; i < 3; ++i) {
            members[i]->x = c.xs[i];
            members[i]->y = 0;
            members[i]->width = 80;
        }
        // The positions were written straight into the nodes, past the setters. touchAll comes
        // before restartHistory, so that the starting snapshot is taken with these values and the
        // gap is the only possible edit.
        logic->touchAll();
        logic->selectNode(text);
        logic->ctrlSelectNode(button);
        logic->ctrlSelectNode(image);
        restartHistory();
        logic->setHorizontalGap(c.gap);
        EXPECT_EQ(m().isModified, c.edit) << c.gap;
        EXPECT_EQ(m().historySize(), c.edit ? 2 : 1) << c.gap;
        // The preview is rebuilt in each case, also where the gap changed nothing and no snapshot
        // was taken.
        EXPECT_TRUE(takeRebuilds().contains(P()));
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(members[i]->x, c.after[i]) << c.gap << " member " << i;
    }
}

TEST_F(PropertySetters, APressedButtonEditsItsPressedFields)
{
    // The same setters write to other fields from here on: text and image go to the pressed state
    // for as long as the button shows it.
    logic->setButtonState(button->id, 1);
    logic->setButtonText(button->id, QStringLiteral("On"));
    const QString file = mediaFile(QStringLiteral("p.png"));
    logic->setButtonImage(button->id, file);
    EXPECT_EQ(button->pressText, QStringLiteral("On"));
    // The released text still holds the default key, so the text typed for the pressed state did
    // not reach it.
    EXPECT_EQ(button->text, WidgetNode::kDefaultTextKey);
    EXPECT_EQ(button->pressBackgroundImagePath, file);
    EXPECT_EQ(button->backgroundImagePath, QString());
    // The state is in memory only: neither a snapshot nor the file holds it.
    logic->setButtonState(button->id, 0);
    // Reading goes by the state as well. Back in the released state the field shows the translated
    // default text and not "On".
    EXPECT_EQ(fields::findField(edit::rules::PanelKind::button, fields::id::content)->read({logic.get(), button.get(), button->id}),
              QStringLiteral("Double-Tap to Edit Text"));
}

// --- Fast fill ---------------------------------------------------------------------------------

TEST_F(PropertySetters, FastFillCopiesTheShownImageAndKeepsAFileBothStatesName)
{
    // Both states name one file (only a file written elsewhere holds that).
    const QString shared = mediaFile(QStringLiteral("shared.png"));
    // The file is both the source of the copy and the picture that the pressed state is about to
    // give up. Dropping the replaced picture without looking for other users would take the
    // released one with it.
    button->backgroundImagePath = shared;
    button->pressBackgroundImagePath = shared;
    button->backgroundColor = 0xFF102030;
    button->text = QStringLiteral("Off");
    logic->touchAll();
    restartHistory();

    // fastFill runs up to the copy before it returns, so the request is there without waiting. The
    // test can look at the state in between and then let the copy finish.
    auto task = logic->fastFill(button->id);
    ASSERT_EQ(copier->requests.size(), 1u);
    EXPECT_FALSE(m().isModified); // nothing is written before the copy is there
    copier->release(0);
    await(std::move(task));
    // The pressed state gets a new file in the same folder, although it named a picture already.
    // After this the two states no longer depend on one file.
    const QString copy = button->pressBackgroundImagePath;
    EXPECT_NE(copy, shared);
    EXPECT_EQ(storage::StoragePath::parentDir(copy), storage::StoragePath::parentDir(shared));
    EXPECT_EQ(button->pressBackgroundColor, 0xFF102030u);
    EXPECT_EQ(button->pressText, QStringLiteral("Off"));
    // Fast fill saves by itself; the test makes no save call, it just waits for the flag to clear.
    EXPECT_TRUE(qvtest::waitUntil([&] { return !m().isModified; })); // saved
    settle();
    EXPECT_TRUE(exists(shared));
    EXPECT_TRUE(exists(copy));
    logic->media().cleanUp(true); // closing: the shared file is still named by the released state
    settle();
    EXPECT_TRUE(exists(shared));
}

TEST_F(PropertySetters, FastFillNeverDeletesAFileSomethingStillNames)
{
    // Pressed state shown, no pressed image: the released image is given up but stays on disk
    // while undo can bring it back.
    const QString released = mediaFile(QStringLiteral("released.png"));
    button->backgroundImagePath = released;
    button->pressText = QStringLiteral("On");
    logic->touchAll();
    restartHistory();
    // With the pressed state shown, its fields are the source and the released ones the target.
    logic->setButtonState(button->id, 1);
    // The pressed state has no picture, so there is nothing to copy and the await ends without a
    // release of the copier.
    await(logic->fastFill(button->id));
    EXPECT_TRUE(copier->requests.empty());
    // The missing picture is carried over too: the released path becomes empty, just as the
    // released text becomes "On".
    EXPECT_EQ(button->backgroundImagePath, QString());
    EXPECT_EQ(button->text, QStringLiteral("On"));
    EXPECT_TRUE(qvtest::waitUntil([&] { return !m().isModified; }));
    settle();
    EXPECT_TRUE(exists(released));
    // The undo brings back the path, and the file must still be there for it. The node is looked
    // up by id because the undo may have replaced the object that the fixture points to.
    logic->handlePreviousHistory();
    EXPECT_EQ(logic->findWidgetNodeWithId(button->id)->backgroundImagePath, released);
}

TEST_F(PropertySetters, AFailedFastFillCopyWarnsAndChangesNothing)
{
    const QString released = mediaFile(QStringLiteral("r.png"));
    button->backgroundImagePath = released;
    button->text = QStringLiteral("Off");
    logic->touchAll();
    restartHistory();
    auto task = logic->fastFill(button->id);
    // The second argument makes the copy fail instead of finish.
    copier->release(0, true);
    await(std::move(task));
    // The fill is all or nothing: without the copy, neither the text nor the colour is taken over,
    // although these need no file. So there is no snapshot to undo either.
    EXPECT_FALSE(m().isModified);
    EXPECT_EQ(m().historySize(), 1);
    EXPECT_EQ(button->pressBackgroundImagePath, QString());
    EXPECT_EQ(button->pressText, WidgetNode::kDefaultTextKey);
    ASSERT_FALSE(ui.toasts.isEmpty());
    EXPECT_EQ(ui.toasts.back().severity, framework::ToastSeverity::Warning);
}

TEST_F(PropertySetters, AFastFillWhoseButtonWentDropsItsCopy)
{
    const QString released = mediaFile(QStringLiteral("r.png"));
    button->backgroundImagePath = released;
    logic->touchAll();
    restartHistory();
    auto task = logic->fastFill(button->id);
    // The button is deleted while its copy is still on the way, so the task has no node to write
    // to when it goes on.
    logic->selectNode(button);
    logic->handleDelete();
    ASSERT_EQ(logic->findWidgetNodeWithId(button->id), nullptr);
    // The list is taken before the copy is released and holds just the files from before. The copy
    // has to be removed again for the two lists to match.
    const QStringList before = imageFiles();
    copier->release(0);
    await(std::move(task));
    settle();
    EXPECT_EQ(imageFiles(), before); // the copy came and went
}

// --- Media picks -------------------------------------------------------------------------------

TEST_F(PropertySetters, AnImagePickCopiesIntoTheProjectSavesAndRetiresTheOldFile)
{
    // This file becomes the one to be replaced. The test waits for its save first, so that the
    // wait after the pick can be put down to the pick.
    const QString old = mediaFile(QStringLiteral("old.png"));
    logic->setImagePath(image->id, old);
    ASSERT_TRUE(qvtest::waitUntil([&] { return !m().isModified; }));
    // The answer is queued before the pick, which takes it in place of a file dialog. The
    // upper-case extension is there on purpose: it has to be accepted and kept in the name of the
    // copy.
    ui.openFileAnswers.push_back(outsideFile(QStringLiteral("photo.JPG")));
    // Copies now finish without a release, so the await below can run through to the end.
    copier->hold = false;
    await(logic->pickNodeMedia(image->id));
    ASSERT_EQ(ui.openFileRequests.size(), 1);
    EXPECT_EQ(ui.openFileRequests.back().kind, framework::FileKind::Image);
    EXPECT_TRUE(ui.openFileRequests.back().initialFolder.isEmpty());
    const QString copy = image->imagePath;
    EXPECT_TRUE(copy.endsWith(QStringLiteral(".JPG")));
    // The node names the copy in the project's own image folder and not the file that was picked,
    // so moving or deleting the original does not affect the project.
    EXPECT_EQ(storage::StoragePath::parentDir(copy), storage::FileConfig::getProjectImagePath(project()));
    EXPECT_TRUE(qvtest::waitUntil([&] { return !m().isModified; })); // saved at once
    settle();
    // Undo can still bring the old image back, so it stays until the project is closed.
    EXPECT_TRUE(exists(old));
    // Closing ends the chance to undo. The old picture is no longer named by a node and goes,
    // while the copy in use stays as the one file in the folder.
    logic->media().cleanUp(true);
    settle();
    EXPECT_FALSE(exists(old));
    EXPECT_TRUE(exists(copy));
    EXPECT_EQ(imageFiles(), QStringList{storage::StoragePath::fileName(copy)});
}

TEST_F(PropertySetters, APickOfAnotherKindOfFileOrACancelChangesNothing)
{
    // The extension is checked after the dialog has answered and before anything is copied: there
    // is a message, but no request to the copier.
    ui.openFileAnswers.push_back(outsideFile(QStringLiteral("clip.webp")));
    await(logic->pickNodeMedia(image->id));
    EXPECT_TRUE(copier->requests.empty());
    EXPECT_EQ(image->imagePath, QString());
    ASSERT_EQ(ui.toasts.size(), 1);

    await(logic->pickNodeMedia(image->id)); // cancelled: no answer queued
    EXPECT_TRUE(copier->requests.empty());
    // A cancel is no error, so the number of messages stays at the one from the refused file.
    EXPECT_EQ(ui.toasts.size(), 1);
    EXPECT_FALSE(m().isModified);

    ui.openFileAnswers.push_back(outsideFile(QStringLiteral("a.png")));
    auto task = logic->pickNodeMedia(image->id);
    // The pick has already reached the copier when the call returns, so request 0 exists. A failed
    // copy adds the second message and leaves the path empty.
    copier->release(0, true); // the copy fails
    await(std::move(task));
    EXPECT_EQ(image->imagePath, QString());
    EXPECT_EQ(ui.toasts.size(), 2);
    EXPECT_FALSE(m().isModified);
}

TEST_F(PropertySetters, OfTwoOverlappingPicksTheLaterChoiceWins)
{
    // The answers are used in the order they were queued: the first pick gets first.png and
    // request 0, the second gets second.png and request 1.
    ui.openFileAnswers.push_back(outsideFile(QStringLiteral("first.png")));
    ui.openFileAnswers.push_back(outsideFile(QStringLiteral("second.png")));
    auto first = logic->pickNodeMedia(image->id);
    auto second = logic->pickNodeMedia(image->id);
    ASSERT_TRUE(qvtest::waitUntil([&] { return copier->requests.size() == 2; }));
    // The later choice finishes first. From here on the earlier one is out of date, although its
    // copy has not ended.
    copier->release(1);
    await(std::move(second));
    const QString chosen = image->imagePath;
    EXPECT_FALSE(chosen.isEmpty());
    copier->release(0); // the earlier choice finishes last and is dropped
    await(std::move(first));
    settle();
    EXPECT_EQ(image->imagePath, chosen);
    // One file is left, so the copy made for the dropped choice was deleted and does not stay in
    // the project folder unused.
    EXPECT_EQ(imageFiles(), QStringList{storage::StoragePath::fileName(chosen)});
}

TEST_F(PropertySetters, AVideoPickShowsTheSpinnerAndMakesTheFirstFrameAtAClampedSize)
{
    // The node is larger than a first frame may be. The longer side of 3840 is halved to 1920, and
    // the height goes from 2160 to 1080 with it.
    video->width = 3840;
    video->height = 2160;
    ui.openFileAnswers.push_back(outsideFile(QStringLiteral("clip.mpeg")));
    auto pick = logic->pickNodeMedia(video->id);
    ASSERT_TRUE(qvtest::waitUntil([&] { return copier->requests.size() == 1; }));
    EXPECT_EQ(ui.openFileRequests.back().kind, framework::FileKind::Video);
    // The spinner opens while the copy is running, since a video can take long to copy.
    EXPECT_EQ(ui.spinnersShown, 1);
    copier->release(0);
    // The pick ends with the copy and does not wait for the first frame, which is still held at
    // this point. The spinner closes at that stage too.
    await(std::move(pick));
    EXPECT_TRUE(qvtest::waitUntil([&] { return ui.openSpinners() == 0; }));
    ASSERT_EQ(heldThumbs->calls.size(), 1u);
    EXPECT_EQ(heldThumbs->calls[0]->width, 1920);
    EXPECT_EQ(heldThumbs->calls[0]->height, 1080);
    // The node names the clip before its first frame exists. The flag and the frame path follow
    // when the frame is there.
    const QString copy = video->videoPath;
    EXPECT_EQ(storage::StoragePath::parentDir(copy), storage::FileConfig::getProjectVideoPath(project()));
    EXPECT_FALSE(m().isModified); // the edit waits for the first frame
    heldThumbs->release(0);
    EXPECT_TRUE(qvtest::waitUntil([&] { return !video->videoFirstImagePath.isEmpty(); }));
    // The frame's path is derived from the path of the clip, so each clip has its own and a frame
    // can be matched to its video.
    EXPECT_EQ(video->videoFirstImagePath, logic->getThumbPath(copy));
    EXPECT_TRUE(m().isModified); // a chosen video is not saved
    // Once everything under way has ended the flag is still set. This differs from an image pick,
    // which saves by itself.
    settle();
    EXPECT_TRUE(m().isModified);
}

TEST_F(PropertySetters, APickWhoseProjectWasReplacedMeanwhileLeavesNothingBehind)
{
    ui.openFileAnswers.push_back(outsideFile(QStringLiteral("clip.mp4")));
    auto pick = logic->pickNodeMedia(video->id);
    ASSERT_TRUE(qvtest::waitUntil([&] { return copier->requests.size() == 1; }));
    // The folder is noted now, because project() means another project after the switch below.
    const QString videos = storage::FileConfig::getProjectVideoPath(project());
    const QStringList before = videoFiles();
    // The project is replaced while the copy is still held, so the pick goes on in a project that
    // does not have its video node.
    logic->toEditProjectPage(Project(QStringLiteral("Other"), 800, 480, 0, folderFor(QStringLiteral("Other")),
                                     QStringLiteral("2026-01-02 10:00")));
    copier->release(0);
    await(std::move(pick));
    settle();
    EXPECT_TRUE(qvtest::waitUntil([&] { return ui.openSpinners() == 0; }));
    // No first frame is asked for, since no node is left to show it, and the spinner has to close
    // all the same. The copy is gone from the old folder too, which is read by the path noted
    // above.
    EXPECT_TRUE(heldThumbs->calls.empty());
    EXPECT_EQ(QDir(fs(videos)).entryList(QDir::Files), before);
}

TEST_F(PropertySetters, AFirstFrameThatArrivesAfterTheProjectWasReplacedIsDropped)
{
    const QString clip = mediaFile(QStringLiteral("7.mp4"), true);
    // setVideoPath asks for the first frame before it returns. That leaves one held call, whose
    // target path is kept so it can be looked for after the switch.
    auto setting = logic->setVideoPath(video->id, clip);
    ASSERT_EQ(heldThumbs->calls.size(), 1u);
    const QString thumb = heldThumbs->calls[0]->image;
    logic->toEditProjectPage(Project(QStringLiteral("Other"), 800, 480, 0, folderFor(QStringLiteral("Other")),
                                     QStringLiteral("2026-01-02 10:00")));
    // The flag is recorded after the load and not assumed to be clear. The late frame must leave
    // it as the load left it.
    const quint64 modifiedAfterLoad = m().isModified;
    heldThumbs->release(0);
    await(std::move(setting));
    settle();
    EXPECT_EQ(m().isModified, bool(modifiedAfterLoad));
    // The frame was made for a project that is no longer open, so its file is removed and not left
    // behind in the old folder.
    EXPECT_FALSE(exists(thumb));
    EXPECT_FALSE(exists(clip)); // the copy no node names went with it
}

TEST_F(PropertySetters, ALateFirstFrameOfAReplacedVideoNeverOverwritesTheNewerOne)
{
    const QString a = mediaFile(QStringLiteral("10.mp4"), true);
    const QString b = mediaFile(QStringLiteral("11.mp4"), true);
    // Both settings wait for their frames at once, call 0 for clip a and call 1 for clip b.
    // Releasing 1 before 0 lets the frame of the older clip arrive last.
    auto first = logic->setVideoPath(video->id, a);
    auto second = logic->setVideoPath(video->id, b);
    ASSERT_EQ(heldThumbs->calls.size(), 2u);
    heldThumbs->release(1);
    await(std::move(second));
    EXPECT_EQ(video->videoPath, b);
    EXPECT_EQ(video->videoFirstImagePath, logic->getThumbPath(b));
    // The history starts afresh after the newer clip is in place, so that a snapshot by the late
    // one would show as a second entry.
    restartHistory();
    heldThumbs->release(0);
    await(std::move(first));
    settle();
    EXPECT_EQ(video->videoPath, b);
    EXPECT_EQ(video->videoFirstImagePath, logic->getThumbPath(b));
    EXPECT_EQ(m().historySize(), 1); // the late one took no snapshot
    // The frame of the replaced clip is deleted, since no node took it. The frame of the present
    // clip must not go with it.
    EXPECT_FALSE(exists(logic->getThumbPath(a)));
    EXPECT_TRUE(exists(logic->getThumbPath(b)));
}

TEST_F(PropertySetters, AVideoWhoseNodeWasDeletedDuringTheFirstFrameIsDropped)
{
    const QString clip = mediaFile(QStringLiteral("12.mp4"), true);
    auto setting = logic->setVideoPath(video->id, clip);
    // The node goes while its frame is still being made. The task therefore has to look for the
    // node again after the wait and stop if it is not there.
    logic->selectNode(video);
    logic->handleDelete();
    // Deleting is an edit with its own mark and snapshot. Clearing these afterwards means that the
    // checks below see just what the late frame does.
    restartHistory();
    heldThumbs->release(0);
    await(std::move(setting));
    EXPECT_EQ(m().historySize(), 1);
    EXPECT_FALSE(m().isModified);
}

TEST_F(PropertySetters, TheDeleteButtonClearsThePathAndSaves)
{
    const QString file = mediaFile(QStringLiteral("del.png"));
    logic->setImagePath(image->id, file);
    // The first save is waited for, so that it does not run into the one that the removal starts.
    ASSERT_TRUE(qvtest::waitUntil([&] { return !m().isModified; }));
    logic->removeNodeMedia(image->id);
    EXPECT_EQ(image->imagePath, QString());
    EXPECT_TRUE(qvtest::waitUntil([&] { return !m().isModified; }));
    // Removing the picture is an edit like others, so an undo brings back the path. The file
    // therefore stays on disk after the removal, even though the node no longer names it.
    logic->handlePreviousHistory();
    EXPECT_EQ(logic->findWidgetNodeWithId(image->id)->imagePath, file);
    EXPECT_TRUE(exists(file));
}

// --- Fields ------------------------------------------------------------------------------------

class PropertyFields : public PropertySetters {
protected:
    using Kind = edit::rules::PanelKind;
    // The panel's field texts as the panel fills them.
    std::map<QString, QString> fill(Kind panel, const WidgetNodePtr& n)
    {
        // For the group panel there is no single node: the scope then holds a null node and id 0,
        // and the fields read the selected group.
        fields::FieldScope s{logic.get(), n.get(), n ? n->id : 0, &project().widgetGroup};
        std::map<QString, QString> out;
        for (const auto& f : fields::fieldsOf(panel))
            out[f.id] = f.read(s);
        return out;
    }
    // Commits one field with the texts given (the others as filled).
    fields::CommitResult commit(Kind panel, const WidgetNodePtr& n, const QString& fieldId,
                                std::map<QString, QString> texts)
    {
        // The texts start as the panel shows them and the given ones replace them. A test names
        // just what the user typed, and the other fields keep their filled text, as they would on
        // screen.
        auto all = fill(panel, n);
        for (auto& [k, v] : texts)
            all[k] = v;
        const auto* f = fields::findField(panel, fieldId);
        EXPECT_NE(f, nullptr) << fieldId.toStdString();
        // The node is looked up by its id, so the commit gets the object that is in the project
        // now, even if the fixture's pointer is older. For a group there is none to look up.
        const auto fresh = n ? logic->findWidgetNodeWithId(n->id) : nullptr;
        fields::FieldScope s{logic.get(), fresh.get(), n ? n->id : 0, &project().widgetGroup};
        // The last argument lets a field read the texts of its neighbours. The position needs
        // this: committing x also reads y, since the two are parsed as a pair.
        return f->commit(s, all[fieldId], [&](const QString& id) { return all[id]; });
    }
};

TEST_F(PropertyFields, PanelsFillTheirFieldsFromTheNode)
{
    // The fields show whole numbers, 12.5 as 13 and -3.5 as -4, while the node keeps its exact
    // values.
    text->x = 12.5;
    text->y = -3.5;
    text->letterSpace = -2;
    auto t = fill(Kind::text, text);
    EXPECT_EQ(t[fields::id::x], QStringLiteral("13"));
    EXPECT_EQ(t[fields::id::y], QStringLiteral("-4"));
    EXPECT_EQ(t[fields::id::width], QStringLiteral("80"));
    EXPECT_EQ(t[fields::id::letterSpace], QStringLiteral("-2"));
    EXPECT_EQ(t[fields::id::fontSize], QStringLiteral("12"));
    EXPECT_EQ(t[fields::id::content], QStringLiteral("Double-Tap to Edit Text"));
    // The language alone changes here. The field gives the Chinese text from the same node,
    // because the node holds a key and the text is made when the field is read.
    context->language()->setLocaleCode(QStringLiteral("zh_CN"));
    EXPECT_EQ(fill(Kind::text, text)[fields::id::content], QStringLiteral("双击编辑文本"));

    // The bottom left corner is not set and shows 0. The common field shows the largest of 4, 10,
    // 0 and 2.
    button->borderRadiusTopLeft = 4;
    button->borderRadiusTopRight = 10;
    button->borderRadiusBottomRight = 2;
    auto b = fill(Kind::button, button);
    EXPECT_EQ(b[fields::id::radiusAll], QStringLiteral("10"));
    EXPECT_EQ(b[fields::id::radiusTopLeft], QStringLiteral("4"));
    EXPECT_EQ(b[fields::id::radiusBottomLeft], QStringLiteral("0"));
    EXPECT_EQ(b[fields::id::borderWidth], QStringLiteral("1"));

    // These numbers fix how many fields each panel has, so adding or removing a field means
    // changing the number here.
    EXPECT_EQ(fields::fieldsOf(Kind::page).size(), 2u);
    EXPECT_EQ(fields::fieldsOf(Kind::text).size(), 8u);
    EXPECT_EQ(fields::fieldsOf(Kind::button).size(), 14u);
    EXPECT_EQ(fields::fieldsOf(Kind::image).size(), 5u);
    EXPECT_EQ(fields::fieldsOf(Kind::video).size(), 4u);
    EXPECT_EQ(fields::fieldsOf(Kind::container).size(), 4u);
    EXPECT_EQ(fields::fieldsOf(Kind::slider).size(), 7u);
    EXPECT_EQ(fields::fieldsOf(Kind::group).size(), 6u);

    logic->selectNode(text);
    logic->ctrlSelectNode(button);
    // 10 and 10.4 both show as 10, so the group has a common x. The y values differ and leave
    // their field empty.
    text->x = 10;
    button->x = 10.4;
    auto g = fill(Kind::group, nullptr);
    EXPECT_EQ(g[fields::id::x], QStringLiteral("10"));
    EXPECT_EQ(g[fields::id::y], QStringLiteral(""));
}

TEST_F(PropertyFields, CommitsParseTheirTextAndCallTheirSetter)
{
    // One element's position: both texts or nothing; a minus is typed.
    commit(Kind::text, text, fields::id::y, {{fields::id::x, "-4"}, {fields::id::y, "7"}});
    // The commit was made on y, yet x took its typed -4 as well: both halves of the position are
    // written together.
    EXPECT_EQ(text->x, -4);
    EXPECT_EQ(text->y, 7);
    commit(Kind::text, text, fields::id::x, {{fields::id::x, ""}});
    // An empty x makes the pair invalid, so nothing is written, not even the y that is still
    // filled in.
    EXPECT_EQ(text->x, -4);
    // An element's empty W is 0; out of the int32 range the field shows the value again.
    commit(Kind::text, text, fields::id::width, {{fields::id::width, ""}});
    EXPECT_EQ(text->width, 0);
    // 2147483648 is one above the largest int. The commit leaves the height at 40 and asks for a
    // refill, so that the field does not go on showing a number the node does not have.
    auto r = commit(Kind::text, text, fields::id::height, {{fields::id::height, "2147483648"}});
    EXPECT_TRUE(r.refill);
    EXPECT_EQ(text->height, 40);
    // The page's empty W applies nothing and refills.
    r = commit(Kind::page, page(), fields::id::width, {{fields::id::width, ""}});
    EXPECT_TRUE(r.refill);
    // An empty field means different things: 0 for the width of an element, but nothing at all for
    // the page, whose size stays at 1000 in both the project and the page node.
    EXPECT_EQ(project().width, 1000);
    EXPECT_EQ(page()->width, 1000);
    // Spacing takes a minus; what is no whole number applies nothing.
    commit(Kind::text, text, fields::id::letterSpace, {{fields::id::letterSpace, "-2"}});
    EXPECT_EQ(text->letterSpace, -2);
    r = commit(Kind::text, text, fields::id::letterSpace, {{fields::id::letterSpace, "1.5"}});
    EXPECT_TRUE(r.refill);
    EXPECT_EQ(text->letterSpace, -2);
    restartHistory();
    // An empty font size is passed over: the size stays 12 and no snapshot is taken, so a cleared
    // field does not cost an undo step.
    commit(Kind::text, text, fields::id::fontSize, {{fields::id::fontSize, ""}});
    EXPECT_EQ(text->fontSize, 12);
    EXPECT_EQ(m().historySize(), 1);
}

// The page's W and H take the create window's range, with its message; the field then shows the
// page's size again.
TEST_F(PropertyFields, ThePageSizeTakesTheRangeANewProjectTakes)
{
    struct Case {
        const char* typed;
        bool width;
        bool taken;
    };
    // Both ends of the range are included: 1 and 10000 are taken, 0 and 10001 are refused.
    // 2147483647 is a valid int, so it passes the parser and is stopped by the range.
    const Case cases[] = {
        {"99999", true, false}, {"2147483647", false, false}, {"0", true, false},
        {"10001", false, false}, {"10000", true, true},       {"1", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        restartHistory();
        ui.toasts.clear();
        const QString id = c.width ? fields::id::width : fields::id::height;
        // The former size is read anew for each row, because an accepted 10000 stays in place for
        // the rows after it.
        const int before = c.width ? project().width : project().height;
        const auto r = commit(Kind::page, page(), id, {{id, QString::fromLatin1(c.typed)}});
        const int now = c.width ? project().width : project().height;
        EXPECT_EQ(c.width ? page()->width : page()->height, now); // the pages keep the project's size
        if (c.taken) {
            EXPECT_EQ(now, QString::fromLatin1(c.typed).toInt());
            EXPECT_FALSE(r.refill);
            EXPECT_TRUE(ui.toasts.empty());
            EXPECT_EQ(m().historySize(), 2);
        } else {
            // A refused size changes nothing, takes no snapshot and leaves the flag clear. The
            // user gets one warning, and the refill puts the old number back in the field.
            EXPECT_EQ(now, before);
            EXPECT_TRUE(r.refill);
            ASSERT_EQ(ui.toasts.size(), 1);
            EXPECT_EQ(ui.toasts[0].message, edit::pageSideRangeText());
            EXPECT_EQ(ui.toasts[0].severity, framework::ToastSeverity::Warning);
            EXPECT_FALSE(m().isModified);
            EXPECT_EQ(m().historySize(), 1);
        }
    }
    // The create window's message.
    EXPECT_EQ(i18n::LanguageText::translate(edit::pageSideRangeText(), QStringLiteral("zh_CN")),
              QStringLiteral("宽度和高度须为 1 到 10000 之间的整数。"));
}

TEST_F(PropertyFields, TheSliderDefaultFieldShowsTheBoundItTakes)
{
    // The range is 10 to 100 from here on, so a typed 5 and an empty field, read as 0, both end at
    // 10, while 150 ends at 100.
    logic->setSliderMinimum(slider->id, 10);
    struct Case {
        QString typed;
        int stored;
        QString shown;
    };
    for (const Case& c : {Case{"150", 100, "100"}, Case{"5", 10, "10"}, Case{"", 10, "10"}, Case{"42", 42, ""}}) {
        // The commit stores the limited value and returns the text to show when it differs from
        // what was typed. For 42 nothing differs, so nothing is returned.
        const auto r = commit(Kind::slider, slider, fields::id::sliderDefault, {{fields::id::sliderDefault, c.typed}});
        EXPECT_EQ(slider->sliderDefaultValue, c.stored) << c.typed.toStdString();
        if (c.shown.isEmpty())
            EXPECT_TRUE(r.show.empty());
        else
            EXPECT_EQ(r.show, (std::vector<std::pair<QString, QString>>{{fields::id::sliderDefault, c.shown}}));
    }
}

TEST_F(PropertyFields, ASliderDrivingADynamicCommandHasItsRangeFromTheCommand)
{
    // A slide interaction that triggers a command of five values.
    model::CommandInfo cmd;
    // Five values separated by commas are picked by index, 0 to 4. The slider's maximum therefore
    // becomes 4, whatever was set before.
    cmd.protocolContent = QStringLiteral("a,b,c,d,e");
    // The command carries its code as text and the interaction below refers to it as the number
    // 777. The two have to match for the slider to find its command.
    cmd.uniqueCode = QStringLiteral("777");
    project().hostList.front().deviceList.front().commands.push_back(cmd);
    // The outer interaction groups by event and its child does the work, so the search for a
    // command has to go down into the children.
    auto group = std::make_shared<model::WidgetInteraction>(model::TriggerEvent::slide);
    group->children.push_back(std::make_shared<model::WidgetInteraction>(model::TriggerEvent::slide,
                                                                         model::HandleEvent::triggerCommand, 777));
    slider->interactionList.push_back(group);
    EXPECT_FALSE(logic->sliderRangeEditable(slider->id));
    fields::FieldScope s{logic.get(), slider.get(), slider->id, nullptr, false};
    EXPECT_FALSE(fields::findField(Kind::slider, fields::id::sliderMin)->enabled(s));
    // A field without an enable rule has an empty function here. Code that calls enabled has to
    // test for that first; the minimum above does have a rule, and it answers false.
    EXPECT_TRUE(fields::findField(Kind::slider, fields::id::sliderDefault)->enabled == nullptr);
    EXPECT_EQ(fill(Kind::slider, slider)[fields::id::sliderMax], QStringLiteral("4"));
    // The next snapshot holds the range taken from the command.
    logic->setNodeWidth(slider->id, 300);
    // One step back and one forward load the slider from the snapshot. The 4 read afterwards comes
    // from the history and not from a value worked out just before.
    logic->handlePreviousHistory();
    logic->handleNextHistory();
    EXPECT_EQ(logic->findWidgetNodeWithId(slider->id)->sliderMaxValue, 4);
}

TEST_F(PropertyFields, GroupFieldsCommitAbsentValuesAndShowTheCommonOneAgain)
{
    logic->selectNode(text);
    logic->ctrlSelectNode(button);
    text->width = 50;
    button->width = 50;
    // An empty group field is an absent value: no member is written and the field shows the common
    // 50 again. An element's empty width would have become 0.
    auto r = commit(Kind::group, nullptr, fields::id::width, {{fields::id::width, ""}});
    EXPECT_EQ(r.show, (std::vector<std::pair<QString, QString>>{{fields::id::width, "50"}}));
    button->width = 60;
    // With 50 and 60 there is no common width, so the field stays empty and neither member
    // changes.
    r = commit(Kind::group, nullptr, fields::id::width, {{fields::id::width, ""}});
    EXPECT_EQ(r.show, (std::vector<std::pair<QString, QString>>{{fields::id::width, ""}}));
    EXPECT_EQ(button->width, 60);
    // X given, Y empty: only x is written.
    text->y = 5;
    button->y = 9;
    // In a group the axes are independent. The empty y does not block x, unlike the position of
    // one element, where both are needed.
    commit(Kind::group, nullptr, fields::id::x, {{fields::id::x, "-30"}, {fields::id::y, ""}});
    EXPECT_EQ(text->x, -30);
    EXPECT_EQ(button->x, -30);
    EXPECT_EQ(button->y, 9);
    // A gap whose rule does not hold applies nothing: two stacked elements have no horizontal gap.
    button->y = 100;
    restartHistory();
    // The commit asks the gap rule before it calls the setter. The elements are at y 5 and 100
    // with the same x, so the 10 is dropped and the history stays at one entry.
    commit(Kind::group, nullptr, fields::id::horizontalGap, {{fields::id::horizontalGap, "10"}});
    EXPECT_EQ(m().historySize(), 1);
}

TEST_F(PropertyFields, RadiusFieldsWriteAllCornersOrOne)
{
    // The common field writes all four corners and returns a new text for each of the four corner
    // fields, which would otherwise still show their old numbers.
    auto r = commit(Kind::button, button, fields::id::radiusAll, {{fields::id::radiusAll, "5"}});
    EXPECT_EQ(button->borderRadiusTopLeft, 5);
    EXPECT_EQ(button->borderRadiusBottomRight, 5);
    EXPECT_EQ(r.show.size(), 4u);
    // The radii go top left, top right, bottom left, bottom right. Top left changes from 2 to 8,
    // the others stay, and the common field is shown again with the largest, which is still 12.
    logic->setRadii(button->id, 2, 12, 0, 4);
    r = commit(Kind::button, button, fields::id::radiusTopLeft, {{fields::id::radiusTopLeft, "8"}});
    EXPECT_EQ(button->borderRadiusTopLeft, 8);
    EXPECT_EQ(button->borderRadiusTopRight, 12);
    EXPECT_EQ(r.show, (std::vector<std::pair<QString, QString>>{{fields::id::radiusAll, "12"}}));
}

} // namespace
} // namespace edittest
