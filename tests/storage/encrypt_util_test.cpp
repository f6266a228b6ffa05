#include "core/storage/encrypt_util.h"
#include "core/storage/project_cipher_config.h"
#include "storage_test_env.h"
#include "support/env_override.h"

#include <gtest/gtest.h>

using storage::EncryptUtil;
using storage::ProjectCipherConfig;
using qvtest::EnvOverride;
using storagetest::ConsoleCapture;

namespace {
const QString kHeader = QString::fromLatin1(EncryptUtil::kHeader);
} // namespace

TEST(EncryptUtil, RoundTripsTextAsAsciiBehindTheHeader)
{
    const QString texts[] = {QStringLiteral("{\"name\":\"x\"}"), QStringLiteral("会议室 \"引号\" \\ é"),
                             QString(15, u'a'), QString(16, u'b'), QString(100000, u'z')};
    for (const QString& text : texts) {
        const auto enc = EncryptUtil::encryptString(text);
        ASSERT_TRUE(enc.has_value());
        EXPECT_TRUE(enc->startsWith(kHeader));
        const QByteArray body = enc->mid(kHeader.size()).toLatin1();
        EXPECT_FALSE(body.contains('\n'));
        // PKCS#7 always pads, so a whole block of text grows by one block.
        EXPECT_EQ(QByteArray::fromBase64(body).size(), (text.toUtf8().size() / 16 + 1) * 16);
        EXPECT_EQ(EncryptUtil::decryptString(*enc), text);
    }
}

TEST(EncryptUtil, EmptyTextStaysEmptyWithoutAConsoleLine)
{
    ConsoleCapture console;
    EXPECT_EQ(EncryptUtil::encryptString(QString()), QString());
    EXPECT_EQ(EncryptUtil::decryptString(QString()), QString());
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST(EncryptUtil, UndecryptableTextComesBackUnchangedWithAConsoleLine)
{
    const QString good = *EncryptUtil::encryptString(QStringLiteral("{\"a\":1}"));
    struct Case {
        QString text;
        const char* line;
    };
    const Case cases[] = {
        {QStringLiteral("{\"a\":1}"), "Decrypt string error: Invalid header or not encrypted by this app."},
        {kHeader, "Decrypt string error: "},
        {kHeader + QStringLiteral("@@not base64@@"), "Decrypt string error: "},
        {good.left(good.size() - 6), "Decrypt string error: "},
        {kHeader + QString::fromLatin1(QByteArray(15, 'x').toBase64()), "Decrypt string error: "},
        {kHeader + QString::fromLatin1(QByteArray(64, '\x5a').toBase64()), "Decrypt string error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ConsoleCapture console;
        EXPECT_EQ(EncryptUtil::decryptString(c.text), c.text);
        EXPECT_EQ(EncryptUtil::decryptBytes(c.text.toUtf8()), c.text.toUtf8());
        EXPECT_TRUE(console.contains(QString::fromUtf8(c.line)));
    }
    // Bytes that decrypt but are no UTF-8 text are no text either.
    const QString notText = QString::fromLatin1(*EncryptUtil::encryptBytes("\xff\xfe"));
    ConsoleCapture console;
    EXPECT_EQ(EncryptUtil::decryptString(notText), notText);
    EXPECT_TRUE(console.contains(QStringLiteral("Decrypt string error: ")));
}

TEST(EncryptUtil, EnvironmentOverridesKeyAndVectorAndNeverPrintsThem)
{
    const QString text = QStringLiteral("{\"a\":1}");
    const QString underDefault = *EncryptUtil::encryptString(text);
    const QByteArray otherKey(32, 'K');
    {
        EnvOverride key("QUORVANE_PROJECT_KEY", otherKey);
        EXPECT_EQ(ProjectCipherConfig::key(), otherKey);
        const QString underOther = *EncryptUtil::encryptString(text);
        EXPECT_NE(underOther, underDefault);
        EXPECT_EQ(EncryptUtil::decryptString(underOther), text);
        // A file written under the default pair does not open under another key.
        ConsoleCapture console;
        EXPECT_EQ(EncryptUtil::decryptString(underDefault), underDefault);
    }
    const QByteArray badIv = "SHORTSECRETIV";
    EnvOverride iv("QUORVANE_PROJECT_IV", badIv);
    ConsoleCapture console;
    EXPECT_EQ(ProjectCipherConfig::iv().size(), ProjectCipherConfig::kIvLength);
    EXPECT_EQ(*EncryptUtil::encryptString(text), underDefault);
    EXPECT_TRUE(console.contains(QStringLiteral("QUORVANE_PROJECT_IV")));
    for (const QString& line : console.lines())
        EXPECT_FALSE(line.contains(QString::fromLatin1(badIv)));
}

namespace {
// The former reader of the text stage: Qt's Base64 decoder, then the cipher.
std::optional<QByteArray> qtOpen(const QByteArray& body)
{
    const auto decoded = QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return EncryptUtil::aesDecrypt(*decoded);
}
} // namespace

// The Base64 that opens is exactly what Qt's decoder took: padding optional, "=" only at the
// end of a whole number of groups, nothing outside the alphabet, no blanks.
TEST(EncryptUtil, OpensTheBase64QtsDecoderOpened)
{
    ConsoleCapture console;
    for (const int size : {1, 16, 17, 31, 32, 40}) {
        const QByteArray plain(size, 'p');
        const QByteArray full = EncryptUtil::encryptBytes(plain)->mid(int(EncryptUtil::kHeaderLength));
        QByteArray bare = full;
        while (bare.endsWith('='))
            bare.chop(1);
        const QByteArray variants[] = {
            full,
            bare,                               // no padding
            bare + "=",                         // one "=" where two belong, or one too many
            full + "=",
            full + "==",
            bare.left(bare.size() - 1),         // a character short
            bare.left(4) + "=" + bare.mid(4),   // "=" inside
            " " + full,                         // blanks
            full + "\n",
            bare.left(8) + "\n" + bare.mid(8),
            bare.left(4) + "*" + bare.mid(5),   // outside the alphabet
            bare.left(4) + "-" + bare.mid(5),
            QByteArray(),
            QByteArray("===="),
        };
        for (const QByteArray& body : variants) {
            const QByteArray text = QByteArray(EncryptUtil::kHeader) + body;
            const auto expected = qtOpen(body);
            EXPECT_EQ(EncryptUtil::decryptBytes(text), expected ? *expected : text) << size << " " << body.toStdString();
        }
    }
}

// Texts far longer than one piece of the cipher come out as one ciphertext: the same bytes as
// one call of the cipher over the whole text.
TEST(EncryptUtil, PiecesMakeOneCipherText)
{
    QByteArray plain((2 << 20) + 32, Qt::Uninitialized);
    for (qsizetype i = 0; i < plain.size(); ++i)
        plain[i] = char(i * 7 + (i >> 11));
    const auto sealed = EncryptUtil::encryptBytes(plain);
    ASSERT_TRUE(sealed);
    const QByteArray body = sealed->mid(int(EncryptUtil::kHeaderLength));
    const auto cipher = QByteArray::fromBase64Encoding(body, QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher.decoded.size(), (plain.size() / 16 + 1) * 16);
    EXPECT_EQ(*cipher, *EncryptUtil::aesEncrypt(plain));
    EXPECT_EQ(cipher.decoded.toBase64(), body);
    EXPECT_EQ(EncryptUtil::decryptBytes(*sealed), plain);
    // Opened in slices side by side, a damaged text gives what it gave opened in one run.
    ConsoleCapture console;
    for (const double at : {0.25, 0.75, 0.999}) {
        for (const char c : {'*', 'A'}) {
            QByteArray damaged = *sealed;
            const qsizetype i = EncryptUtil::kHeaderLength + qsizetype(at * double(body.size()));
            damaged[i] = damaged[i] == c ? 'B' : c;
            const auto expected = qtOpen(damaged.mid(int(EncryptUtil::kHeaderLength)));
            EXPECT_EQ(EncryptUtil::decryptBytes(damaged), expected ? *expected : damaged) << at << " " << c;
        }
    }
}

// Each stage answers a bad input with no value, never with an exception or a part of a text: a
// ciphertext of the wrong length or cut short, and a body that is truncated or holds no block.
TEST(EncryptUtil, EachStageAnswersABadInputWithNoValue)
{
    const QByteArray plain(40, 'p');
    const QByteArray cipher = *EncryptUtil::aesEncrypt(plain);
    ASSERT_EQ(cipher.size(), 48);
    const QByteArray body = EncryptUtil::encryptBytes(plain)->mid(int(EncryptUtil::kHeaderLength));
    ConsoleCapture console;
    for (const QByteArray& bad : {QByteArray(), cipher.left(15), cipher.left(47), cipher + 'x', cipher.left(32)}) {
        SCOPED_TRACE(bad.size());
        QString error;
        EXPECT_FALSE(EncryptUtil::aesDecrypt(bad, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
    for (const QByteArray& bad : {QByteArray(), body.left(3), body.left(20), body.left(body.size() - 4), body.left(43)}) {
        SCOPED_TRACE(bad.toStdString());
        QByteArray out(qsizetype(EncryptUtil::openedSizeBound(size_t(bad.size()))), Qt::Uninitialized);
        QString error;
        EXPECT_FALSE(EncryptUtil::openBodyInMemory(bad.constData(), size_t(bad.size()), out.data(), &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(EncryptUtil::openPrefix(body.left(63)).has_value());
    EXPECT_FALSE(EncryptUtil::openPrefix("@@@@" + body.mid(4, 60)).has_value());
}
