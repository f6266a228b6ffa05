#pragma once
// Shared pieces of the storage tests: a scratch folder in stored ("\") form, console capture and
// a helper that runs a storage coroutine to its end.
#include "core/storage/storage_path.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace storagetest {

// Collects console lines while alive.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    QStringList lines() const { return s_lines; }
    bool contains(const QString& part) const;

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg);
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// A temporary folder addressed the way projects store paths.
class ScratchDir {
public:
    QString stored() const { return storage::StoragePath::fromFileSystem(m_dir.path()); }
    QString file(const QString& name) const { return storage::StoragePath::join(stored(), name); }
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
};

QByteArray readAll(const QString& stored);
bool writeAll(const QString& stored, const QByteArray& bytes);

// Every test starts without a recent list and leaves the user's own value as it found it.
class RecentListTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScratchDir m_dir;

private:
    std::optional<QString> m_saved;
};

template <class T>
T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

} // namespace storagetest
