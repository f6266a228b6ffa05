/*
 * Runs the guard in real helper processes and compares the lines they print: "first", "second", or
 * "activated" with the arguments as JSON. The two tests that start helpers wait for one helper's
 * line before starting the next, which fixes who claims the name first. The last test starts none
 * and only looks at the path the guard derives.
 */
#include "platform/single_instance.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One helper process, read line by line.
struct Instance {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    explicit Instance(const QStringList& args)
    {
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(QV_SINGLE_INSTANCE_HELPER), args);
    }
    ~Instance()
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    QString nextLine(int timeoutMs = 5000)
    {
        // Output can arrive in pieces, so it waits until a whole line is there. The timeout counts
        // anew for each piece; the "<no line>" text makes a silent helper fail the comparison.
        while (!process->canReadLine()) {
            if (!process->waitForReadyRead(timeoutMs))
                return QStringLiteral("<no line>");
        }
        return QString::fromUtf8(process->readLine()).trimmed();
    }
};

// The process id keeps two test runs at the same time apart, `what` the tests within one run.
QString uniqueName(const char* what)
{
    return QStringLiteral("QuorvaneTest_%1_%2").arg(what).arg(QCoreApplication::applicationPid());
}

TEST(SingleInstance, ASecondInstanceHandsItsArgumentsToTheFirstAndEndsWithZero)
{
    const QString name = uniqueName("handover");
    Instance first({name});
    ASSERT_EQ(first.nextLine(), "first");

    Instance second({name, "--open", "D:\\p\\demo.qvnprj"});
    EXPECT_EQ(second.nextLine(), "second");
    ASSERT_TRUE(second.process->waitForFinished(5000));
    EXPECT_EQ(second.process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process->exitCode(), 0);

    // The raw string holds the JSON form, in which the single backslash after D: is doubled.
    EXPECT_EQ(first.nextLine(), R"(activated ["--open","D:\\p\\demo.qvnprj"])");
    EXPECT_EQ(first.process->state(), QProcess::Running);

    // The first keeps listening after a hand-over.
    Instance third({name, "again"});
    EXPECT_EQ(third.nextLine(), "second");
    EXPECT_EQ(first.nextLine(), R"(activated ["again"])");
}

TEST(SingleInstance, ASocketLeftByACrashedInstanceIsTakenOver)
{
    const QString name = uniqueName("stale");
    QString socketPath;
    {
        Instance crashed({name});
        ASSERT_EQ(crashed.nextLine(), "first");
        // Built only to ask for its path; claim() is not called on it.
        socketPath = platform::SingleInstanceGuard(name).serverName();
        crashed.process->kill(); // no chance to clean up
        crashed.process->waitForFinished(3000);
    }
#ifndef Q_OS_WIN
    EXPECT_TRUE(QFileInfo::exists(socketPath)); // left behind
#endif
    Instance next({name});
    EXPECT_EQ(next.nextLine(), "first");
    Instance later({name, "x"});
    EXPECT_EQ(later.nextLine(), "second");
}

TEST(SingleInstance, TheNameIsScopedToTheUser)
{
    const QString path = platform::SingleInstanceGuard().serverName();
#ifdef Q_OS_WIN
    EXPECT_EQ(path, "Quorvane");
#else
    EXPECT_TRUE(path.endsWith("/Quorvane.sock"));
    EXPECT_FALSE(path.startsWith("/tmp/Quorvane")); // not the shared temp folder
#endif
}

} // namespace
