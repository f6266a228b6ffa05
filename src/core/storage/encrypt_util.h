#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

namespace storage {

// The text encryption of the project file: "QUORVNE_ENC_V1|" followed by the Base64 (standard
// alphabet, padded, one line) of the AES-256-CBC / PKCS#7 ciphertext of the UTF-8 bytes, under the
// key and vector of ProjectCipherConfig. Nothing here throws; failures write one console line.
// Lengths are unlimited: the cipher and the Base64 coder run in pieces.
class EncryptUtil {
public:
    static constexpr char kHeader[] = "QUORVNE_ENC_V1|";
    static constexpr size_t kHeaderLength = sizeof(kHeader) - 1;

    // An empty text stays empty. None when the cipher fails: a caller must never fall back to
    // storing the plain text.
    static std::optional<QString> encryptString(const QString& text);
    // An empty text stays empty; a text without the header or one that does not decrypt comes back
    // unchanged (so a plain JSON file still opens).
    static QString decryptString(const QString& text);

    // The same on UTF-8 bytes, for the file paths that never need a QString of the whole text.
    static std::optional<QByteArray> encryptBytes(const QByteArray& utf8);
    static QByteArray decryptBytes(const QByteArray& text);

    // The first plain bytes of a headed text from the start of its body (what follows the header):
    // the body's Base64 decoded in whole cipher blocks as far as `bodyStart` reaches, and
    // decrypted without the padding, which only the text's end holds. None when that start is no
    // Base64 or holds no whole block.
    static std::optional<QByteArray> openPrefix(QByteArrayView bodyStart);

    // The cipher stage alone (no header, no Base64); none on failure with the reason in error.
    static std::optional<QByteArray> aesEncrypt(const QByteArray& plain, QString* error = nullptr);
    static std::optional<QByteArray> aesDecrypt(const QByteArray& cipher, QString* error = nullptr);

    // Encrypts a byte stream into the file's Base64 text (without the header), handing the text
    // out in pieces. Every input byte must come out: a cipher that consumes less fails.
    class SealStream {
    public:
        using Emit = std::function<bool(const char* text, size_t size)>;
        explicit SealStream(Emit sink);
        ~SealStream();
        SealStream(const SealStream&) = delete;
        SealStream& operator=(const SealStream&) = delete;

        bool write(const char* data, size_t size);
        bool finish();
        const QString& error() const { return m_error; }

    private:
        bool fail(const QString& reason);
        bool emitBase64(const unsigned char* data, size_t size, bool last);

        struct Cipher;
        std::unique_ptr<Cipher> m_cipher;
        Emit m_emit;
        QByteArray m_sealed;  // ciphertext not yet Base64-coded (less than three bytes carried over)
        QByteArray m_text;    // one piece of Base64 text
        unsigned long long m_in = 0;
        unsigned long long m_out = 0;
        bool m_failed = false;
        QString m_error;
    };

    // The headed text of `size` bytes at `data`, handed to `sink` in pieces: the header, then the
    // Base64 of the ciphertext. False when the cipher or the sink fails, with the stream's reason in
    // `error` ("" when the sink refused the header, so the sink's owner says why).
    static bool seal(const char* data, size_t size, const SealStream::Emit& sink, QString* error);

    // Decodes and decrypts a headed text's body (what follows the header), taking exactly the
    // Base64 that QByteArray::fromBase64Encoding takes with AbortOnBase64DecodingErrors (padding
    // optional). The body is opened in slices side by side, each read a small piece at a time:
    // `read(offset, n, scratch)` gives the n characters of the body from `offset`, either where
    // they already lie or copied into `scratch` (room for n), and null when they cannot be had; it
    // is called from several threads at once. The plain bytes go to `out`, which must hold
    // openedSizeBound(bodySize) bytes. The plain size, or none with the reason.
    using ReadAt = std::function<const char*(size_t offset, size_t n, char* scratch)>;
    static std::optional<size_t> openBody(size_t bodySize, const ReadAt& read, char* out, QString* error);
    static size_t openedSizeBound(size_t bodySize) { return bodySize / 4 * 3 + 3 + 32; }
    // The same for a body that is whole in memory.
    static std::optional<size_t> openBodyInMemory(const char* body, size_t bodySize, char* out, QString* error);

    // Held by work that runs the cipher on a pool thread: pool threads outlive the work, and the
    // cipher library's per-thread state would stay with them (and show as a leak at exit).
    class WorkerThreadScope {
    public:
        WorkerThreadScope() = default;
        ~WorkerThreadScope();
        WorkerThreadScope(const WorkerThreadScope&) = delete;
        WorkerThreadScope& operator=(const WorkerThreadScope&) = delete;
    };

private:
    // The decrypted bytes of a headed text; none, after its console line, when there is no header
    // or the text does not decrypt.
    static std::optional<QByteArray> open(const QByteArray& text);
};

} // namespace storage
