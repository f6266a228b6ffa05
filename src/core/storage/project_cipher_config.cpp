#include "core/storage/project_cipher_config.h"

#include <QDebug>
#include <QtGlobal>

namespace storage {
namespace {
constexpr char kDefaultKey[] = "Qv4nE7rK2pX9mT1wB6zH3cF8dS5gJ0yL";
constexpr char kDefaultIv[] = "aR4uT9eW2qZ7xC1v";
static_assert(sizeof(kDefaultKey) - 1 == ProjectCipherConfig::kKeyLength);
static_assert(sizeof(kDefaultIv) - 1 == ProjectCipherConfig::kIvLength);

bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    }
    return true;
}

// An override of the wrong form would write files no panel can read, so it is refused with a
// note naming only the variable, never its value.
QByteArray configured(const char* variable, const char* fallback, int length)
{
    if (!qEnvironmentVariableIsSet(variable))
        return QByteArray(fallback, length);
    const QByteArray value = qgetenv(variable);
    if (value.size() == length && isAscii(value))
        return value;
    qWarning().noquote() << QStringLiteral("%1 ignored: it must be %2 printable ASCII characters.")
                                .arg(QString::fromLatin1(variable))
                                .arg(length);
    return QByteArray(fallback, length);
}
} // namespace

QByteArray ProjectCipherConfig::key()
{
    return configured("QUORVANE_PROJECT_KEY", kDefaultKey, kKeyLength);
}

QByteArray ProjectCipherConfig::iv()
{
    return configured("QUORVANE_PROJECT_IV", kDefaultIv, kIvLength);
}

} // namespace storage
