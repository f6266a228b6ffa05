/*
 * Checks the decoding of a fixed-layout firmware header: a 16-bit type at offset 18, four version
 * bytes at 23 and 19 bytes of build time at 39, which ends the header at 58 bytes. The header()
 * helper builds such blocks, parse() decodes them from memory and read() from a file. Input
 * shorter than 58 bytes gives an empty result.
 */
#include "core/net/firmware_header.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using net::FirmwareHeader;

namespace {

// A header of `size` bytes (at least 58) with the three fields at their offsets and 0xEE elsewhere.
QByteArray header(quint16 type, QByteArray version, QByteArray buildTime, qint64 size = FirmwareHeader::kSize)
{
    QByteArray b(size, char(0xEE));
    // Low byte first: 6004 is 0x1774, stored as 74 17.
    b[18] = char(type & 0xFF);
    b[19] = char(type >> 8);
    for (int i = 0; i < 4; ++i)
        b[23 + i] = version[i];
    // Pads with spaces or cuts to exactly 19 bytes, so the loop below never reads past the end.
    // The padding survives parsing: "build" comes back with 14 spaces.
    buildTime = buildTime.leftJustified(19, ' ', true);
    for (int i = 0; i < 19; ++i)
        b[39 + i] = buildTime[i];
    return b;
}

} // namespace

TEST(FirmwareHeader, FieldsFromTheirOffsets)
{
    struct Case {
        quint16 type;
        QByteArray version;
        QByteArray buildTime;
        FirmwareHeader expected;
    };
    // The version is printed last byte first, two lower-case hex digits each: 01 02 0a ff becomes
    // ff0a0201. The explicit length 4 keeps zero bytes that would otherwise end the literal.
    const Case cases[] = {
        {6004, QByteArray("\x01\x02\x0a\xff", 4), "2024-03-01 09:15:00", {"6004", "ff0a0201", "2024-03-01 09:15:00"}},
        {6005, QByteArray("\x00\x00\x00\x01", 4), "2023-12-31 23:59:59", {"6005", "01000000", "2023-12-31 23:59:59"}},
        // The type is unsigned: the highest value stays positive.
        {0xFFFF, QByteArray("\x10\x20\x30\x40", 4), "build", {"65535", "40302010", "build              "}},
        {0, QByteArray(4, '\0'), "", {"0", "00000000", QString(19, ' ')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(FirmwareHeader::parse(header(c.type, c.version, c.buildTime)), c.expected);
        // Bytes after the header change nothing.
        EXPECT_EQ(FirmwareHeader::parse(header(c.type, c.version, c.buildTime, 4096)), c.expected);
    }
}

TEST(FirmwareHeader, BuildTimeIsUtf8)
{
    // Four characters of three bytes each and "-2024" make 17 bytes, so the text fits whole and
    // two spaces follow it.
    const auto h = FirmwareHeader::parse(header(6004, QByteArray(4, '\0'), QStringLiteral("编译时间-2024").toUtf8()));
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->buildTime.startsWith(QStringLiteral("编译时间-2024")));
}

TEST(FirmwareHeader, TooShortGivesNothing)
{
    const QByteArray full = header(6004, QByteArray("\x01\x02\x0a\xff", 4), "2024-03-01 09:15:00");
    // 20 bytes hold the type but no version, and 57 is one byte short of a full header.
    for (qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(20), qsizetype(57)}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(FirmwareHeader::parse(full.left(size)));
    }
    EXPECT_TRUE(FirmwareHeader::parse(full.left(58)));
}

TEST(FirmwareHeader, ReadFromFile)
{
    QTemporaryDir dir;
    // The file is closed when f goes out of scope, so its bytes are written out before read()
    // opens the returned path.
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QByteArray full = header(6004, QByteArray("\x01\x02\x0a\xff", 4), "2024-03-01 09:15:00", 1024);

    const auto h = FirmwareHeader::read(write("ok.fcg", full));
    ASSERT_TRUE(h);
    EXPECT_EQ(*h, (FirmwareHeader{"6004", "ff0a0201", "2024-03-01 09:15:00"}));

    EXPECT_TRUE(FirmwareHeader::read(write("exact.fcg", full.left(58))));
    EXPECT_FALSE(FirmwareHeader::read(write("short.fcg", full.left(57))));
    EXPECT_FALSE(FirmwareHeader::read(write("empty.fcg", {})));
    EXPECT_FALSE(FirmwareHeader::read(dir.filePath("missing.fcg")));
    EXPECT_FALSE(FirmwareHeader::read(dir.path())); // a folder is no file
}
