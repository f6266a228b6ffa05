#pragma once
#include <QString>
#include <optional>

namespace storage {

// The one preference this library owns, "project_path_list". Holds no state: every call asks the
// preferences store afresh, since other windows may have written it meanwhile.
class SpUtils {
public:
    static inline const QString kProjectPathList = QStringLiteral("project_path_list");

    static std::optional<QString> getStringData();
    static void saveStringData(const QString& value);
};

} // namespace storage
