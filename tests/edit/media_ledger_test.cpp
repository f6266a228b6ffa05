#include "core/edit/media_ledger.h"

#include <gtest/gtest.h>

using edit::MediaLedger;

namespace {

// Paths in no project's media folder: the clean-up takes them off its list, and the file system
// is never touched.
struct Ledger : ::testing::Test {
    QSet<QString> elsewhere;      // what the owner says names media
    QSet<QString> whileOpen;      // what counts only while the project stays open
    QString openFolder = QStringLiteral("/nowhere/project");
    std::optional<bool> askedClosing;
    MediaLedger ledger{[this](bool closing) {
                           askedClosing = closing;
                           QSet<QString> named = elsewhere;
                           if (!closing)
                               named.unite(whileOpen);
                           return named;
                       },
                       [this] { return openFolder; }};
};

} // namespace

TEST_F(Ledger, ARetiredFileGoesOnceNothingNamesIt)
{
    for (const char* p : {"saved.png", "elsewhere.png", "open.png", "free.png"})
        ledger.retire(QString::fromLatin1(p));
    ledger.retire(QString());
    ledger.setSaved({QStringLiteral("saved.png")});
    elsewhere = {QStringLiteral("elsewhere.png")};
    whileOpen = {QStringLiteral("open.png")};

    ledger.cleanUp(false);
    EXPECT_EQ(askedClosing, false);
    EXPECT_EQ(ledger.retired(), (QSet<QString>{"saved.png", "elsewhere.png", "open.png"}));

    // Closing: the open state no longer keeps its files; the saved file and the rest still do.
    ledger.cleanUp(true);
    EXPECT_EQ(askedClosing, true);
    EXPECT_EQ(ledger.retired(), (QSet<QString>{"saved.png", "elsewhere.png"}));

    // Nothing retired: nothing is asked.
    ledger.forgetRetired();
    askedClosing.reset();
    ledger.cleanUp(false);
    EXPECT_FALSE(askedClosing);
}

TEST_F(Ledger, OnlyAReplacedPathIsRetired)
{
    struct Case {
        const char* before;
        const char* after;
        bool retired;
    } cases[] = {{"", "new.png", false}, {"same.png", "same.png", false}, {"old.png", "new.png", true}, {"old.png", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
        ledger.forgetRetired();
        ledger.retireIfReplaced(QString::fromLatin1(c.before), QString::fromLatin1(c.after));
        EXPECT_EQ(ledger.retired().contains(QString::fromLatin1(c.before)), c.retired);
        EXPECT_EQ(ledger.retired().size(), c.retired ? 1 : 0);
    }
}

TEST_F(Ledger, ANewCopyNoNodeCameToNameIsDroppedWhereItWasMade)
{
    // Made for the open project: retired and cleaned up with it, kept while something names it.
    elsewhere = {QStringLiteral("named.png")};
    ledger.dropNew(QStringLiteral("named.png"), openFolder);
    ledger.dropNew(QStringLiteral("unnamed.png"), openFolder);
    EXPECT_EQ(ledger.retired(), (QSet<QString>{"named.png"}));
    EXPECT_EQ(askedClosing, false);

    // Made for a project that has gone: never the open project's to keep.
    ledger.forgetRetired();
    askedClosing.reset();
    ledger.dropNew(QStringLiteral("named.png"), QStringLiteral("/nowhere/other"));
    ledger.dropNew(QString(), openFolder);
    EXPECT_TRUE(ledger.retired().isEmpty());
    EXPECT_FALSE(askedClosing);
}

TEST_F(Ledger, TheLaterMediaChoiceOfANodeWins)
{
    const quint64 first = ledger.choose(7);
    const quint64 other = ledger.choose(8);
    EXPECT_TRUE(ledger.isLatestChoice(7, first));
    const quint64 second = ledger.choose(7);
    EXPECT_FALSE(ledger.isLatestChoice(7, first));
    EXPECT_TRUE(ledger.isLatestChoice(7, second));
    EXPECT_TRUE(ledger.isLatestChoice(8, other));
    ledger.settleChoice(7);
    EXPECT_FALSE(ledger.isLatestChoice(7, second));
    EXPECT_FALSE(ledger.isLatestChoice(9, first));
}
