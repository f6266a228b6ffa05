/*
 * Keeps one preference string; reading tells a key never stored (no value) from one stored as
 * empty text.
 */
#include "core/storage/sp_utils.h"

#include "platform/preferences.h"

namespace storage {

std::optional<QString> SpUtils::getStringData()
{
    if (!platform::Preferences::contains(kProjectPathList))
        return std::nullopt;
    return platform::Preferences::value(kProjectPathList);
}

void SpUtils::saveStringData(const QString& value)
{
    platform::Preferences::setValue(kProjectPathList, value);
}

} // namespace storage
