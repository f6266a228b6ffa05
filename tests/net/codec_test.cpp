/*
 * Checks the packet format from both ends: framePacket and buildPackets wrap UTF-8 text in a
 * header, an XORed body and a CRC, and decodeReceivePacket finds a packet in a buffer and returns
 * its text, or nothing. Fixed bytes are compared first, because a round trip alone would miss an
 * error made alike on both sides. Damaged and cut buffers then show what the decoder tolerates,
 * and the byte helpers are tested last.
 */
#include "core/net/command_protocol.h"
#include "core/net/encryption_utils_mixin.h"
#include "core/net/handle_packets_utils.h"

#include <gtest/gtest.h>
#include <stdexcept>

using net::CommandProtocol;
using net::EncryptionUtilsMixin;
using net::HandlePacketsUtils;

namespace {

// fromHex skips characters that are not hex digits, so a typing error in a literal shortens the
// result without any warning.
QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

const QString kReadPara = QStringLiteral(R"({"id":"1","name":"readPara","input":null,"data":null})");

} // namespace

TEST(Codec, WorkedExampleFramesAsDocumented)
{
    ASSERT_EQ(kReadPara.toUtf8().size(), 53);
    const QByteArray p = CommandProtocol::framePacket(kReadPara.toUtf8(), 0xA5);
    // The 53-byte body has 14 bytes of header before it and two of CRC after it: 14 + 53 + 2 = 69.
    ASSERT_EQ(p.size(), 69);
    EXPECT_EQ(p.left(5), hex("5156434301"));
    // The key travels unencrypted at offset 5, which lets the receiver undo the XOR without
    // knowing it beforehand.
    EXPECT_EQ(quint8(p[5]), 0xA5);
    EXPECT_EQ(p.mid(6, 6), QByteArray(6, '\0'));
    // The length is stored low byte first: 53 is 0x35, then 0x00.
    EXPECT_EQ(p.mid(12, 2), hex("3500"));
    EXPECT_EQ(p.mid(14, 53), EncryptionUtilsMixin::xorEncrypt(kReadPara.toUtf8(), 0xA5));
    // The CRC covers the header and the body as sent, after the XOR: 14 + 53 = 67 bytes. It is
    // stored low byte first as well.
    const quint16 crc = EncryptionUtilsMixin::generateCrc(p.left(67));
    EXPECT_EQ(quint8(p[67]), crc & 0xFF);
    EXPECT_EQ(quint8(p[68]), crc >> 8);
}

TEST(Codec, CrcIsArc)
{
    // The check value of CRC-16/ARC.
    EXPECT_EQ(EncryptionUtilsMixin::generateCrc(QByteArray("123456789")), 0xBB3D);
    EXPECT_EQ(EncryptionUtilsMixin::generateCrc(QByteArray()), 0);
}

TEST(Codec, RoundTripsEveryKeyAndNonAscii)
{
    const QString text = QStringLiteral(R"({"name":"主机","v":"é"})");
    // The counter is an int because a quint8 would wrap from 255 to 0 and the loop would never
    // end.
    for (int key = 0; key < 256; ++key) {
        const QByteArray p = CommandProtocol::framePacket(text.toUtf8(), quint8(key));
        ASSERT_EQ(HandlePacketsUtils::decodeReceivePacket(p), text) << key;
    }
    CommandProtocol codec;
    EXPECT_EQ(codec.receivePacket(codec.buildPackets(text)), text);
}

TEST(Codec, EmptyTextAndTooLongText)
{
    CommandProtocol codec;
    const QByteArray empty = codec.buildPackets(QString());
    ASSERT_EQ(empty.size(), 16);
    EXPECT_EQ(empty.mid(12, 2), hex("0000"));
    // An empty body is a valid packet: the result holds an empty text, which differs from the
    // nullopt of a failed decode.
    EXPECT_EQ(HandlePacketsUtils::decodeReceivePacket(empty), QString());

    // The length field cannot describe this body: nothing is framed.
    EXPECT_TRUE(codec.buildPackets(QString(65536, u'a')).isEmpty());
    // 65535 is the most a two-byte length can hold, and each 'a' is one byte in UTF-8.
    EXPECT_EQ(codec.buildPackets(QString(65535, u'a')).size(), 65535 + 16);
}

TEST(Codec, TolerantDecoderCases)
{
    const QByteArray a = CommandProtocol::framePacket("first", 7);
    const QByteArray b = CommandProtocol::framePacket("second", 9);
    QByteArray stray = a;
    stray.insert(1, '\0'); // a stray byte between the first and second magic byte
    QByteArray damaged = a;
    // The body starts at offset 14, so this flips a bit in its second byte and the CRC no longer
    // matches.
    damaged[15] = char(damaged[15] ^ 1);
    QByteArray badCheck = a;
    badCheck[badCheck.size() - 1] = char(badCheck[badCheck.size() - 1] ^ 0xFF);
    // The frame and its CRC are correct here; only the text is bad, as c3 opens a two-byte
    // sequence that 28 cannot continue.
    QByteArray notUtf8 = CommandProtocol::framePacket(hex("c328"), 3);

    struct Case {
        const char* what;
        QByteArray buffer;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"junk before the magic", QByteArray("\x01\x02junk") + a, QStringLiteral("first")},
        {"stray byte inside the header", stray, QStringLiteral("first")},
        {"two packets give the first", a + b, QStringLiteral("first")},
        {"changed body byte, also hides a later packet", damaged + b, std::nullopt},
        {"wrong check", badCheck, std::nullopt},
        {"body not UTF-8", notUtf8, std::nullopt},
        {"no magic at all", QByteArray(40, 'x'), std::nullopt},
        {"empty buffer", QByteArray(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandlePacketsUtils::decodeReceivePacket(c.buffer), c.expected) << c.what;

    for (qsizetype cut = 0; cut < a.size(); ++cut)
        EXPECT_EQ(HandlePacketsUtils::decodeReceivePacket(a.left(cut)), std::nullopt) << "cut at " << cut;
}

TEST(Codec, ByteHelpers)
{
    EXPECT_EQ(EncryptionUtilsMixin::bytesToIntLE(hex("3412")), 0x1234);
    EXPECT_THROW(EncryptionUtilsMixin::bytesToIntLE(hex("341200")), std::invalid_argument);
    EXPECT_THROW(EncryptionUtilsMixin::bytesToIntLE(hex("34")), std::invalid_argument);
    // Only the low 16 bits are kept, so 0x12345 becomes 0x2345, written low byte first. intToByte
    // throws instead when its value does not fit.
    EXPECT_EQ(EncryptionUtilsMixin::intToBytes(0x12345), hex("4523"));
    EXPECT_EQ(EncryptionUtilsMixin::intToByte(255), 255);
    EXPECT_THROW(EncryptionUtilsMixin::intToByte(256), std::invalid_argument);
    EXPECT_THROW(EncryptionUtilsMixin::intToByte(-1), std::invalid_argument);
    EXPECT_EQ(EncryptionUtilsMixin::bytesToHexString(hex("00ff0a")), QStringLiteral("00ff0a"));
    EXPECT_EQ(EncryptionUtilsMixin::decodeVersion(hex("0a1b")), QStringLiteral("1b0a"));
    EXPECT_EQ(EncryptionUtilsMixin::xorEncrypt(hex("00ff"), 0x0f), hex("0ff0"));
}
