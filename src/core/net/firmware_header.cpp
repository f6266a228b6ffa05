/*
 * Extracts three fixed-position fields from the start of a firmware file, either from bytes
 * already in memory or by ranged reads from disk. Both ways use the same range constants and end
 * in decode(), so equal bytes give equal headers. Lengths are checked before decoding, and a
 * header comes back with all three fields or not at all.
 */
#include "core/net/firmware_header.h"

#include "core/net/encryption_utils_mixin.h"
#include "core/net/firmware_handle_utils.h"

#include <QFileInfo>

namespace net {

namespace {

struct Range {
    qint64 start;
    qint64 end;
};
constexpr Range kType{18, 20};
constexpr Range kVersion{23, 27};
constexpr Range kBuildTime{39, 58};
// Ties the size check to the last field: moving kBuildTime without changing kSize stops the build.
static_assert(kBuildTime.end == FirmwareHeader::kSize);

// The byte helpers throw on a wrong length; only whole fields ever reach them.
FirmwareHeader decode(const QByteArray& type, const QByteArray& buildTime, const QByteArray& version)
{
    FirmwareHeader h;
    // The bytes 0x74 0x17 are read as 0x1774 and become "6004".
    h.controllerType = QString::number(EncryptionUtilsMixin::bytesToIntLE(type));
    h.buildTime = QString::fromUtf8(buildTime);
    h.version = EncryptionUtilsMixin::decodeVersion(version);
    return h;
}

QByteArray slice(const QByteArray& bytes, Range r)
{
    // mid() takes a length, not an end, so {23, 27} copies four bytes.
    return bytes.mid(r.start, r.end - r.start);
}

} // namespace

std::optional<FirmwareHeader> FirmwareHeader::parse(const QByteArray& head)
{
    if (head.size() < kSize)
        return std::nullopt;
    return decode(slice(head, kType), slice(head, kBuildTime), slice(head, kVersion));
}

std::optional<FirmwareHeader> FirmwareHeader::read(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() < kSize)
        return std::nullopt;
    const auto field = [&path](Range r) -> std::optional<QByteArray> {
        auto bytes = FirmwareHandleUtils::readFileAsStream(path, r.start, r.end);
        if (!bytes || bytes->size() != r.end - r.start)
            return std::nullopt; // gone or shrunk since the size was read
        return bytes;
    };
    const auto type = field(kType);
    const auto buildTime = field(kBuildTime);
    const auto version = field(kVersion);
    if (!type || !buildTime || !version)
        return std::nullopt;
    return decode(*type, *buildTime, *version);
}

} // namespace net
