#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace storage {

// The text encryption of the project file: "QUORVNE_ENC_V1|" followed by the Base64 (standard
// alphabet, padded, one line) of the AES-256-CBC / PKCS#7 ciphertext of the UTF-8 bytes, under the
// key and vector of ProjectCipherConfig. Nothing here throws; failures write one console line.
class EncryptUtil {
public:
    static constexpr char kHeader[] = "QUORVNE_ENC_V1|";

    // An empty text stays empty. None when the cipher fails: a caller must never fall back to
    // storing the plain text.
    static std::optional<QString> encryptString(const QString& text);
    // An empty text stays empty; a text without the header or one that does not decrypt comes back
    // unchanged (so a plain JSON file still opens).
    static QString decryptString(const QString& text);

    // The same on UTF-8 bytes, for the file paths that never need a QString of the whole text.
    static std::optional<QByteArray> encryptBytes(const QByteArray& utf8);
    static QByteArray decryptBytes(const QByteArray& text);

    // The cipher stage alone (no header, no Base64); none on failure with the reason in error.
    static std::optional<QByteArray> aesEncrypt(const QByteArray& plain, QString* error = nullptr);
    static std::optional<QByteArray> aesDecrypt(const QByteArray& cipher, QString* error = nullptr);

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
