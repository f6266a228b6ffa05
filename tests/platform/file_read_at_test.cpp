// Reads of one open file at their own offsets, from several threads at once: each gets its own
// bytes, and a read that runs past the end fails instead of giving what it found.
#include "platform/file_read_at.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(FileReadAt, ThreadsReadTheirOwnOffsetsAndAReadPastTheEndFails)
{
    QByteArray content(1 << 20, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char((i * 7 + i / 251) & 0xFF);
    QTemporaryFile written;
    ASSERT_TRUE(written.open());
    ASSERT_EQ(written.write(content), content.size());
    ASSERT_TRUE(written.flush());

    QFile file(written.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    platform::FileReadAt reader(file);
    constexpr int kPiece = 4096 + 13; // pieces that do not fall on pages
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            std::vector<char> piece(kPiece);
            for (qint64 at = qint64(t) * kPiece; at + kPiece <= content.size(); at += 4 * kPiece)
                if (!reader.read(at, kPiece, piece.data())
                    || QByteArray(piece.data(), kPiece) != content.mid(at, kPiece))
                    ++wrong;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);

    char last[16];
    EXPECT_TRUE(reader.read(content.size() - 16, 16, last));
    EXPECT_EQ(QByteArray(last, 16), content.right(16));
    EXPECT_FALSE(reader.read(content.size() - 8, 16, last));
    EXPECT_FALSE(reader.read(content.size() + 100, 1, last));
}

} // namespace
