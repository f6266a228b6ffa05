#include "core/storage/encrypt_util.h"

#include "core/storage/project_cipher_config.h"

#include <QDebug>
#include <QStringDecoder>
#include <memory>
#include <openssl/err.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace storage {
namespace {
constexpr int kHeaderLength = sizeof(EncryptUtil::kHeader) - 1;
constexpr int kBlock = 16;

QString opensslError(const char* step)
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QString::fromLatin1(step);
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(step), QString::fromLatin1(buffer));
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<QByteArray> runCipher(const QByteArray& input, bool encrypt, QString* error)
{
    const auto fail = [error](const char* step) -> std::optional<QByteArray> {
        const QString reason = opensslError(step);
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (!encrypt && (input.isEmpty() || input.size() % kBlock != 0)) {
        if (error)
            *error = QStringLiteral("ciphertext length %1 is not a whole number of blocks").arg(input.size());
        return std::nullopt;
    }
    const QByteArray key = ProjectCipherConfig::key();
    const QByteArray iv = ProjectCipherConfig::iv();
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return fail("cannot create cipher context");
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        return fail("cipher init failed");

    QByteArray out(input.size() + kBlock, Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                         static_cast<int>(input.size()))
        != 1)
        return fail("cipher update failed");
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1)
        return fail(encrypt ? "cipher final failed" : "bad decrypt (wrong key or damaged data)");
    out.resize(written + tail);
    return out;
}

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = decoder(bytes);
    return !decoder.hasError();
}
} // namespace

EncryptUtil::WorkerThreadScope::~WorkerThreadScope()
{
    OPENSSL_thread_stop();
}

std::optional<QByteArray> EncryptUtil::aesEncrypt(const QByteArray& plain, QString* error)
{
    return runCipher(plain, true, error);
}

std::optional<QByteArray> EncryptUtil::aesDecrypt(const QByteArray& cipher, QString* error)
{
    return runCipher(cipher, false, error);
}

std::optional<QByteArray> EncryptUtil::encryptBytes(const QByteArray& utf8)
{
    if (utf8.isEmpty())
        return QByteArray();
    QString error;
    const auto cipher = aesEncrypt(utf8, &error);
    if (!cipher) {
        qWarning().noquote() << QStringLiteral("Encrypt string error: ") + error;
        return std::nullopt;
    }
    return QByteArray(kHeader, kHeaderLength) + cipher->toBase64();
}

std::optional<QByteArray> EncryptUtil::open(const QByteArray& text)
{
    if (!text.startsWith(QByteArrayView(kHeader, kHeaderLength))) {
        qWarning().noquote() << QStringLiteral("Decrypt string error: Invalid header or not encrypted by this app.");
        return std::nullopt;
    }
    QString error;
    std::optional<QByteArray> plain;
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(kHeaderLength), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded)
        plain = aesDecrypt(*decoded, &error);
    else
        error = QStringLiteral("invalid Base64 text");
    if (!plain)
        qWarning().noquote() << QStringLiteral("Decrypt string error: ") + error;
    return plain;
}

QByteArray EncryptUtil::decryptBytes(const QByteArray& text)
{
    if (text.isEmpty())
        return text;
    return open(text).value_or(text);
}

std::optional<QString> EncryptUtil::encryptString(const QString& text)
{
    const auto bytes = encryptBytes(text.toUtf8());
    if (!bytes)
        return std::nullopt;
    return QString::fromLatin1(*bytes);
}

QString EncryptUtil::decryptString(const QString& text)
{
    if (text.isEmpty())
        return text;
    const auto plain = open(text.toUtf8());
    if (!plain)
        return text;
    if (!isUtf8(*plain)) {
        qWarning().noquote() << QStringLiteral("Decrypt string error: decrypted bytes are not UTF-8 text");
        return text;
    }
    return QString::fromUtf8(*plain);
}

} // namespace storage
