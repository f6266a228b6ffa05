#include "platform/ui/system_opener.h"
#include "support/await_task.h"
#include "support/env_override.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An opener on PATH that notes what it was given and answers with `exitCode`, as xdg-open does
// when it finds (0) or finds no (3, 4) program for the file.
void writeOpener(const QTemporaryDir& dir, int exitCode)
{
    QFile script(dir.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > \"%1\"\nexit %2\n")
                     .arg(dir.filePath(QStringLiteral("given")))
                     .arg(exitCode)
                     .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(SystemOpener, TheOpenersAnswerSaysWhetherAProgramTookTheFile)
{
    for (const auto& [exitCode, opened] : {std::pair{0, true}, std::pair{3, false}, std::pair{4, false}}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        writeOpener(dir, exitCode);
        qvtest::EnvOverride path("PATH", QFile::encodeName(dir.path()));
        const QString guide = dir.filePath(QStringLiteral("user guide.pdf"));
        EXPECT_EQ(qvtest::awaitResult(platform::openWithSystem(guide)), std::optional<bool>(opened)) << exitCode;
        QFile given(dir.filePath(QStringLiteral("given")));
        ASSERT_TRUE(given.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(given.readAll()).trimmed(), guide); // one argument, spaces and all
    }
}

} // namespace
