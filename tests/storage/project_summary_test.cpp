/*
 * Checks that a project's name, size and time can be read from the start of its JSON alone, with
 * the same result as a read of the whole file. The first test hands text directly to the parser,
 * while the other two go through files in a scratch folder. Saving through ProjectSaver also puts
 * the path on the recent list, so the file tests run on a fixture that clears that list first and
 * restores it afterwards. The last test depends on the order of its saves, since the list is
 * expected newest first.
 */
#include "core/storage/file_config.h"
#include "core/storage/project_saver.h"
#include "core/storage/project_summary.h"
#include "storage_test_env.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using storage::FileConfig;
using storage::ProjectSaver;
using storage::ProjectSummary;
using storage::ProjectSummaryReader;
using storagetest::run;
using storagetest::ScratchDir;
using storagetest::writeAll;

namespace {

// A project whose file is far longer than the start that is read first.
model::Project bigProject(const QString& name, const QString& savePath)
{
    model::Project p(name, 1280, 800, 1, savePath, QStringLiteral("2026-03-04 05:06"));
    // Every node hangs below the first root node, with parentId and the children list kept in
    // step. This needs a new project to hold at least one root node already.
    for (int i = 0; i < 400; ++i) {
        auto n = model::WidgetNode::create(model::WidgetType::text, 80, 20, i, i);
        n->parentId = p.widgetNodeList.front()->id;
        p.widgetNodeList.front()->children.push_back(n);
    }
    return p;
}

using Summaries = storagetest::RecentListTest;

} // namespace

TEST(ProjectSummaryStart, ReadsTheProjectsOwnFieldsWithTheReadersKinds)
{
    struct Case {
        const char* text;
        bool read;
        // Name and width are compared only when read is true; the refused cases just carry
        // fillers.
        const char* name;
        int width;
    };
    // Most accepted texts stop right after the bracket that opens a list, so they are not complete
    // JSON: the reader has to finish at the list's key without asking for the rest. The refused
    // width 99999999999 lies above 2147483647, the largest 32-bit int. An escaped surrogate pair
    // becomes one character, while half a pair is refused.
    const Case cases[] = {
        {R"({"name":"A","width":10,"height":20,"direction":0,"savePath":"C:\\p","time":"t","widgetNodeList":[)", true, "A", 10},
        // Escapes and characters beyond ASCII come back as they were written.
        {R"({"name":"\u5f00\"\\\n\ud83d\ude00","width":1,"height":2,"time":"t","widgetNodeList":[)", true, "开\"\\\n😀", 1},
        // Null stands for a missing value; a key the project does not know is passed over.
        {R"( {"extra":true,"name":null,"width":-5,"height":0,"time":"","hostList":[)", true, "", -5},
        // The four fields must all come before the lists.
        {R"({"name":"A","width":10,"widgetNodeList":[],"height":20,"time":"t"})", false, "", 0},
        // Another kind fails as in the project reader: a real for an integer, a number for a text.
        {R"({"name":"A","width":10.0,"height":20,"time":"t","widgetNodeList":[)", false, "", 0},
        {R"({"name":5,"width":10,"height":20,"time":"t","widgetNodeList":[)", false, "", 0},
        {R"({"name":"A","width":99999999999,"height":20,"time":"t","widgetNodeList":[)", false, "", 0},
        // Cut off, broken or no object.
        {R"({"name":"A","width":10,"height":20,"time":"t)", false, "", 0},
        {R"({"name":"A\q","width":10,"height":20,"time":"t","widgetNodeList":[)", false, "", 0},
        {R"({"name":"\ud83d","width":10,"height":20,"time":"t","widgetNodeList":[)", false, "", 0},
        {R"(["name"])", false, "", 0},
        {R"({"name":"A","width":10,"height":20,"time":"t"})", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto s = ProjectSummaryReader::fromJsonStart(c.text);
        // Has to be an ASSERT, as the lines below dereference s, which is empty for a refused
        // text.
        ASSERT_EQ(s.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(s->name, QString::fromUtf8(c.name));
            EXPECT_EQ(s->width, c.width);
        }
    }
}

TEST_F(Summaries, ATileReadsTheStartOfABigFileAndTheSameAsTheWholeFile)
{
    const model::Project project = bigProject(QStringLiteral("Big"), m_dir.file(QStringLiteral("Big")));
    const auto saved = ProjectSaver::saveNow(project);
    ASSERT_TRUE(saved.ok());
    // Guards the premise of the test: in a file that fitted into the first read, a good result
    // would say nothing about reading only a start.
    ASSERT_GT(QFileInfo(storage::StoragePath::toFileSystem(saved.path)).size(), 4 * ProjectSummaryReader::kHeadBytes);
    const auto s = ProjectSummaryReader::readNow(saved.path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, project.name);
    EXPECT_EQ(s->width, 1280);
    EXPECT_EQ(s->height, 800);
    EXPECT_EQ(s->time, project.time);

    // A plain JSON file and one whose fields come after its pages read alike, the second in full.
    model::json::Json j = project.toJson();
    const QString plain = m_dir.file(QStringLiteral("plain.qvnprj"));
    ASSERT_TRUE(writeAll(plain, QByteArray::fromStdString(j.dump())));
    // The lists are inserted first and the fields after them, which counts on Json keeping
    // insertion order. With sorted keys "height" and "name" would come before "widgetNodeList" and
    // the file would no longer be a late one.
    model::json::Json reordered = model::json::Json::object();
    reordered["widgetNodeList"] = j["widgetNodeList"];
    for (const char* key : {"name", "width", "height", "direction", "savePath", "time", "hostList"})
        reordered[key] = j[key];
    const QString late = m_dir.file(QStringLiteral("late.qvnprj"));
    ASSERT_TRUE(writeAll(late, QByteArray::fromStdString(reordered.dump())));
    for (const QString& file : {plain, late}) {
        const auto other = ProjectSummaryReader::readNow(file);
        ASSERT_TRUE(other) << file.toStdString();
        EXPECT_EQ(other->name, project.name);
        EXPECT_EQ(other->time, project.time);
    }
}

TEST_F(Summaries, TheRecentListIsNewestFirstAndSkipsWhatIsGoneOrNoProject)
{
    QStringList paths;
    for (const char* name : {"One", "Two", "Three"}) {
        const auto saved = ProjectSaver::saveNow(bigProject(QString::fromUtf8(name), m_dir.file(QString::fromUtf8(name))));
        ASSERT_TRUE(saved.ok());
        paths << saved.path;
    }
    // Deleted behind the list's back, so its path is still listed when the list is read.
    ASSERT_TRUE(QFile::remove(storage::StoragePath::toFileSystem(paths[1])));
    const QString broken = m_dir.file(QStringLiteral("broken.qvnprj"));
    ASSERT_TRUE(writeAll(broken, QByteArray(100000, 'x')));
    // Added by hand because this file did not come from the saver. It becomes the newest entry, so
    // the reader has to get past it to reach the good ones.
    FileConfig::addRecentPath(broken);
    // Must be alive before the read starts, or the line about the broken file would be missed.
    storagetest::ConsoleCapture console;
    const auto list = run(ProjectSummaryReader::readRecent());
    // Four paths were listed; less the deleted one and the broken one, two remain. The indexing
    // below relies on this count.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].project.name, QStringLiteral("Three"));
    EXPECT_EQ(list[0].filePath, paths[2]);
    EXPECT_EQ(list[1].project.name, QStringLiteral("One"));
    EXPECT_TRUE(console.contains(broken));
}
