/*
 * Checks that TextTable::fromJson() keeps the file's key order and turns unusable input into an
 * empty table with one warning that names the source.
 */
#include "core/i18n/text_table.h"

#include <gtest/gtest.h>

#include <QtGlobal>

using i18n::TextTable;

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
}

} // namespace

TEST(TextTableFile, KeepsTheOrderOfTheFile)
{
    // The keys are deliberately out of alphabetical order, so a container that sorts them would
    // fail. An empty value still counts as present.
    const TextTable table = TextTable::fromJson(R"({"b_key": "B ", "a_key": "甲", "c_key": ""})", "inline");
    EXPECT_EQ(table.keys(), (QStringList{"b_key", "a_key", "c_key"}));
    EXPECT_EQ(table.value("b_key"), "B ");
    EXPECT_EQ(table.value("a_key"), QString::fromUtf8("甲"));
    EXPECT_TRUE(table.contains("c_key"));
    EXPECT_FALSE(table.contains("d_key"));
}

TEST(TextTableFile, ABrokenFileGivesAnEmptyTableAndAConsoleLine)
{
    const char* broken[] = {
        "",
        "{\"main_home\": \"Home\"",      // cut off
        "[\"main_home\"]",               // not an object
        "\"main_home\"",
        "{\"main_home\": \"Home\", \"main_title_1\": 1}",  // one value is no text
        "{\"main_home\": null}",
        "\xff\xfe{}",                     // not UTF-8
    };
    for (const char* json : broken) {
        SCOPED_TRACE(json);
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        const TextTable table = TextTable::fromJson(QByteArray(json), "broken.json");
        // Restored before the checks, since a failing ASSERT leaves the test at once and would
        // leave the collector installed.
        qInstallMessageHandler(previous);
        EXPECT_TRUE(table.isEmpty());
        EXPECT_FALSE(table.contains("main_home"));
        ASSERT_EQ(g_warnings.size(), 1);
        EXPECT_TRUE(g_warnings.first().contains("broken.json"));
    }
}
