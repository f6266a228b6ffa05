#include "core/storage/encrypt_util.h"

#include "core/storage/project_cipher_config.h"

#include <QDebug>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <climits>
#include <new>
#include <system_error>
#include <thread>
#include <cstring>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <vector>

namespace storage {
namespace {
constexpr size_t kBlock = 16;
// The cipher and the Base64 coder take int lengths: every call gets a piece well below that.
constexpr size_t kCipherPiece = size_t(1) << 20;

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
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

Ctx newCipher(bool encrypt, QString* error)
{
    const QByteArray key = ProjectCipherConfig::key();
    const QByteArray iv = ProjectCipherConfig::iv();
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        if (error)
            *error = opensslError("cannot create cipher context");
        return nullptr;
    }
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1) {
        if (error)
            *error = opensslError("cipher init failed");
        return nullptr;
    }
    return ctx;
}

// Runs the whole input through the cipher in pieces. Encrypting must give exactly the padded
// length; anything else means input was left out.
std::optional<QByteArray> runCipher(const QByteArray& input, bool encrypt, QString* error)
{
    const size_t n = static_cast<size_t>(input.size());
    if (!encrypt && (n == 0 || n % kBlock != 0)) {
        if (error)
            *error = QStringLiteral("ciphertext length %1 is not a whole number of blocks").arg(n);
        return std::nullopt;
    }
    Ctx ctx = newCipher(encrypt, error);
    if (!ctx)
        return std::nullopt;
    QByteArray out(static_cast<qsizetype>(n + kBlock), Qt::Uninitialized);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const auto* in = reinterpret_cast<const unsigned char*>(input.constData());
    size_t written = 0;
    for (size_t done = 0; done < n;) {
        const size_t piece = std::min(kCipherPiece, n - done);
        int w = 0;
        if (EVP_CipherUpdate(ctx.get(), o + written, &w, in + done, static_cast<int>(piece)) != 1) {
            if (error)
                *error = opensslError("cipher update failed");
            return std::nullopt;
        }
        written += static_cast<size_t>(w);
        done += piece;
    }
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1) {
        if (error)
            *error = opensslError(encrypt ? "cipher final failed" : "bad decrypt (wrong key or damaged data)");
        return std::nullopt;
    }
    written += static_cast<size_t>(tail);
    if (encrypt && written != (n / kBlock + 1) * kBlock) {
        if (error)
            *error = QStringLiteral("the cipher took %1 of %2 bytes").arg(written).arg(n);
        return std::nullopt;
    }
    out.resize(static_cast<qsizetype>(written));
    return out;
}

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = decoder(bytes);
    return !decoder.hasError();
}

} // namespace

// ---- sealing ------------------------------------------------------------------------------------

struct EncryptUtil::SealStream::Cipher {
    Ctx ctx;
    // Room for the output of one piece; grown to what the pieces need, never filled in advance.
    std::unique_ptr<unsigned char[]> out;
    size_t capacity = 0;
    unsigned char* room(size_t piece)
    {
        if (capacity < piece + kBlock) {
            out.reset(new (std::nothrow) unsigned char[piece + kBlock]);
            capacity = out ? piece + kBlock : 0;
        }
        return out.get();
    }
};

EncryptUtil::SealStream::SealStream(Emit sink) : m_cipher(std::make_unique<Cipher>()), m_emit(std::move(sink))
{
    m_cipher->ctx = newCipher(true, &m_error);
    m_failed = !m_cipher->ctx;
}

EncryptUtil::SealStream::~SealStream() = default;

bool EncryptUtil::SealStream::fail(const QString& reason)
{
    m_failed = true;
    if (m_error.isEmpty())
        m_error = reason;
    return false;
}

bool EncryptUtil::SealStream::emitBase64(const unsigned char* data, size_t size, bool last)
{
    // Whole groups of three bytes code without padding, so the pieces join into one text; a rest
    // of one or two bytes waits for more, or takes the padding at the end.
    m_sealed.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const size_t ready = last ? static_cast<size_t>(m_sealed.size())
                              : static_cast<size_t>(m_sealed.size()) / 3 * 3;
    if (ready == 0)
        return true;
    m_text.resize(static_cast<qsizetype>((ready + 2) / 3 * 4 + 1));
    const int coded = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(m_text.data()),
                                      reinterpret_cast<const unsigned char*>(m_sealed.constData()),
                                      static_cast<int>(ready));
    m_sealed.remove(0, static_cast<qsizetype>(ready));
    if (coded < 0 || static_cast<size_t>(coded) != (ready + 2) / 3 * 4)
        return fail(QStringLiteral("Base64 coding failed"));
    return m_emit(m_text.constData(), static_cast<size_t>(coded)) || fail(QStringLiteral("the text could not be written"));
}

bool EncryptUtil::SealStream::write(const char* data, size_t size)
{
    for (size_t done = 0; !m_failed && done < size;) {
        const size_t piece = std::min(kCipherPiece, size - done);
        unsigned char* out = m_cipher->room(piece);
        if (!out)
            return fail(QStringLiteral("not enough memory"));
        int w = 0;
        if (EVP_EncryptUpdate(m_cipher->ctx.get(), out, &w, reinterpret_cast<const unsigned char*>(data + done),
                              static_cast<int>(piece))
            != 1)
            return fail(opensslError("cipher update failed"));
        m_in += piece;
        m_out += static_cast<unsigned long long>(w);
        done += piece;
        if (!emitBase64(out, static_cast<size_t>(w), false))
            return false;
    }
    return !m_failed;
}

bool EncryptUtil::SealStream::finish()
{
    if (m_failed)
        return false;
    int tail = 0;
    unsigned char* out = m_cipher->room(0);
    if (!out)
        return fail(QStringLiteral("not enough memory"));
    if (EVP_EncryptFinal_ex(m_cipher->ctx.get(), out, &tail) != 1)
        return fail(opensslError("cipher final failed"));
    m_out += static_cast<unsigned long long>(tail);
    if (m_out != (m_in / kBlock + 1) * kBlock)
        return fail(QStringLiteral("the cipher took %1 of %2 bytes").arg(m_out).arg(m_in));
    return emitBase64(out, static_cast<size_t>(tail), true);
}

// ---- opening ------------------------------------------------------------------------------------

namespace {
const QString kBadText = QStringLiteral("invalid Base64 text");

// Where a body's whole groups end, what follows them, and how much ciphertext it holds. One or
// two closing "=" make the text a whole number of groups; one anywhere else is wrong.
struct Plan {
    size_t groups = 0; // characters in whole groups of four
    size_t rest = 0;   // characters after them, before the padding
    size_t cipherSize = 0;
    QString error;
};

Plan plan(size_t bodySize, const char* last2)
{
    Plan p;
    size_t pad = 0;
    if (bodySize > 0 && last2[bodySize >= 2 ? 1 : 0] == '=') {
        if (bodySize % 4 != 0) {
            p.error = kBadText;
            return p;
        }
        pad = bodySize >= 2 && last2[0] == '=' ? 2 : 1;
    }
    const size_t body = bodySize - pad;
    p.groups = body / 4 * 4;
    p.rest = body % 4;
    p.cipherSize = p.groups / 4 * 3 + (p.rest == 3 ? 2 : p.rest == 2 ? 1 : 0);
    if (p.cipherSize == 0 || p.cipherSize % kBlock != 0)
        p.error = QStringLiteral("ciphertext length %1 is not a whole number of blocks").arg(p.cipherSize);
    return p;
}

// Whole groups to bytes; false unless every character is of the alphabet. The block decoder also
// passes "=" and trims blanks at the ends: only a full count of bytes from a text without "=" is
// the alphabet alone.
bool decodeGroups(const char* text, size_t n, unsigned char* out)
{
    if (std::memchr(text, '=', n))
        return false;
    const int decoded = EVP_DecodeBlock(out, reinterpret_cast<const unsigned char*>(text), static_cast<int>(n));
    return decoded >= 0 && static_cast<size_t>(decoded) == n / 4 * 3;
}

// The one or two bytes of a last part of two or three characters, by Qt's decoder (which drops
// bits short of a byte); false for a character outside the alphabet.
bool decodeRest(const char* text, size_t rest, unsigned char* out, size_t& n)
{
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray(text, static_cast<qsizetype>(rest)),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() > 2)
        return false;
    n = static_cast<size_t>(decoded.decoded.size());
    std::memcpy(out, decoded.decoded.constData(), n);
    return true;
}
} // namespace

std::optional<size_t> EncryptUtil::openBody(size_t bodySize, const ReadAt& read, char* out, QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<size_t> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QString unread = QStringLiteral("the text could not be read");
    char lastScratch[2] = {0, 0};
    const size_t lastCount = std::min<size_t>(bodySize, 2);
    const char* last2 = lastCount > 0 ? read(bodySize - lastCount, lastCount, lastScratch) : lastScratch;
    if (!last2)
        return fail(unread);
    const Plan p = plan(bodySize, last2);
    if (!p.error.isEmpty())
        return fail(p.error);
    // Slices of whole cipher blocks: 64 characters are 48 bytes, three blocks. Each slice is
    // decoded and decrypted on its own, its chaining block taken from the text just before it;
    // only the last one keeps the padding, which the last block holds. A slice goes through its
    // text a small piece at a time, so that beside the plain bytes it touches little memory: the
    // first touch of a page is what a large read costs most.
    constexpr size_t kQuantum = 64;
    constexpr size_t kMinSlice = size_t(1) << 20;
    constexpr size_t kPiece = size_t(64) << 10; // a multiple of kQuantum
    // The cores this process may run on (not all the machine has, where it is held to some):
    // more slices than those only take turns at them.
    const auto hardware = static_cast<unsigned>(std::max(1, QThread::idealThreadCount()));
    // The window's thread waits for the read and does nothing else meanwhile: every core may take
    // a slice, to a bound past which the turns at the file would be most of the time.
    constexpr unsigned kMostSlices = 8;
    const size_t slices = std::clamp<size_t>(p.groups / kMinSlice, 1, std::min(kMostSlices, hardware));
    const size_t sliceChars = p.groups / slices / kQuantum * kQuantum;
    const QByteArray iv = ProjectCipherConfig::iv();
    const QByteArray key = ProjectCipherConfig::key();

    struct Slice {
        size_t begin = 0;
        size_t end = 0;
        size_t written = 0;
        QString error;
    };
    std::vector<Slice> parts(slices);
    for (size_t i = 0; i < slices; ++i) {
        parts[i].begin = i * sliceChars;
        parts[i].end = i + 1 == slices ? p.groups : (i + 1) * sliceChars;
    }
    const auto run = [&](Slice& s, bool last) {
        const WorkerThreadScope scope;
        std::unique_ptr<char[]> scratch(new (std::nothrow) char[kPiece]);
        std::unique_ptr<unsigned char[]> sealed(new (std::nothrow) unsigned char[kPiece / 4 * 3]);
        if (!scratch || !sealed) {
            s.error = QStringLiteral("not enough memory");
            return;
        }
        unsigned char chain[kBlock];
        if (s.begin == 0) {
            std::memcpy(chain, iv.constData(), kBlock);
        } else {
            const char* before = read(s.begin - kQuantum, kQuantum, scratch.get());
            if (!before) {
                s.error = unread;
                return;
            }
            if (!decodeGroups(before, kQuantum, sealed.get())) {
                s.error = kBadText;
                return;
            }
            std::memcpy(chain, sealed.get() + kQuantum / 4 * 3 - kBlock, kBlock);
        }
        Ctx ctx(EVP_CIPHER_CTX_new());
        if (!ctx
            || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                                  reinterpret_cast<const unsigned char*>(key.constData()), chain)
                != 1) {
            s.error = opensslError("cipher init failed");
            return;
        }
        EVP_CIPHER_CTX_set_padding(ctx.get(), last ? 1 : 0);
        auto* o = reinterpret_cast<unsigned char*>(out) + s.begin / 4 * 3;
        for (size_t at = s.begin; at < s.end;) {
            const size_t piece = std::min(kPiece, s.end - at);
            const char* text = read(at, piece, scratch.get());
            if (!text) {
                s.error = unread;
                return;
            }
            if (!decodeGroups(text, piece, sealed.get())) {
                s.error = kBadText;
                return;
            }
            int w = 0;
            if (EVP_DecryptUpdate(ctx.get(), o + s.written, &w, sealed.get(), static_cast<int>(piece / 4 * 3)) != 1) {
                s.error = opensslError("cipher update failed");
                return;
            }
            s.written += static_cast<size_t>(w);
            at += piece;
        }
        if (last && p.rest > 0) {
            char restScratch[4];
            const char* rest = read(p.groups, p.rest, restScratch);
            unsigned char bytes[2];
            size_t n = 0;
            if (!rest) {
                s.error = unread;
                return;
            }
            if (!decodeRest(rest, p.rest, bytes, n)) {
                s.error = kBadText;
                return;
            }
            int w = 0;
            if (n > 0 && EVP_DecryptUpdate(ctx.get(), o + s.written, &w, bytes, static_cast<int>(n)) != 1) {
                s.error = opensslError("cipher update failed");
                return;
            }
            s.written += static_cast<size_t>(w);
        }
        int tail = 0;
        if (EVP_DecryptFinal_ex(ctx.get(), o + s.written, &tail) != 1) {
            s.error = opensslError(last ? "bad decrypt (wrong key or damaged data)" : "cipher final failed");
            return;
        }
        s.written += static_cast<size_t>(tail);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(slices);
    for (size_t i = 0; i + 1 < slices; ++i) {
        // A slice whose thread cannot start is opened here: the answer is the same, only later.
        try {
            helpers.emplace_back(run, std::ref(parts[i]), false);
        } catch (const std::system_error&) {
            run(parts[i], false);
        }
    }
    run(parts.back(), true);
    for (auto& t : helpers)
        t.join();
    size_t written = 0;
    for (size_t i = 0; i < slices; ++i) {
        if (!parts[i].error.isEmpty())
            return fail(parts[i].error);
        // Every slice but the last gives exactly its blocks.
        if (i + 1 < slices && parts[i].written != (parts[i].end - parts[i].begin) / 4 * 3)
            return fail(QStringLiteral("cipher update failed"));
        written += parts[i].written;
    }
    return written;
}

std::optional<size_t> EncryptUtil::openBodyInMemory(const char* body, size_t bodySize, char* out, QString* error)
{
    return openBody(bodySize, [body](size_t offset, size_t, char*) { return body + offset; }, out, error);
}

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

bool EncryptUtil::seal(const char* data, size_t size, const SealStream::Emit& sink, QString* error)
{
    SealStream stream(sink);
    if (sink(kHeader, kHeaderLength) && stream.write(data, size) && stream.finish())
        return true;
    if (error)
        *error = stream.error();
    return false;
}

std::optional<QByteArray> EncryptUtil::encryptBytes(const QByteArray& utf8)
{
    if (utf8.isEmpty())
        return QByteArray();
    QByteArray text;
    text.reserve(static_cast<qsizetype>(kHeaderLength + (static_cast<size_t>(utf8.size()) + kBlock + 2) / 3 * 4));
    QString error;
    const auto append = [&text](const char* piece, size_t n) {
        text.append(piece, static_cast<qsizetype>(n));
        return true;
    };
    if (!seal(utf8.constData(), static_cast<size_t>(utf8.size()), append, &error)) {
        qWarning().noquote() << QStringLiteral("Encrypt string error: ") + error;
        return std::nullopt;
    }
    return text;
}

std::optional<QByteArray> EncryptUtil::open(const QByteArray& text)
{
    if (!text.startsWith(QByteArrayView(kHeader, static_cast<qsizetype>(kHeaderLength)))) {
        qWarning().noquote() << QStringLiteral("Decrypt string error: Invalid header or not encrypted by this app.");
        return std::nullopt;
    }
    const char* body = text.constData() + kHeaderLength;
    const size_t size = static_cast<size_t>(text.size()) - kHeaderLength;
    QByteArray plain(static_cast<qsizetype>(openedSizeBound(size)), Qt::Uninitialized);
    QString error;
    const auto opened = openBodyInMemory(body, size, plain.data(), &error);
    if (!opened) {
        qWarning().noquote() << QStringLiteral("Decrypt string error: ") + error;
        return std::nullopt;
    }
    plain.resize(static_cast<qsizetype>(*opened));
    return plain;
}

std::optional<QByteArray> EncryptUtil::openPrefix(QByteArrayView bodyStart)
{
    // 64 characters are 48 bytes, three whole blocks.
    const qsizetype usable = bodyStart.size() / 64 * 64;
    if (usable == 0)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(bodyStart.first(usable).toByteArray(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() % static_cast<qsizetype>(kBlock) != 0)
        return std::nullopt;
    QString error;
    Ctx ctx = newCipher(false, &error);
    if (!ctx || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
        return std::nullopt;
    QByteArray plain(decoded.decoded.size() + static_cast<qsizetype>(kBlock), Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    if (EVP_DecryptUpdate(ctx.get(), out, &written, reinterpret_cast<const unsigned char*>(decoded.decoded.constData()),
                          static_cast<int>(decoded.decoded.size()))
            != 1
        || EVP_DecryptFinal_ex(ctx.get(), out + written, &tail) != 1)
        return std::nullopt;
    plain.resize(written + tail);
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
