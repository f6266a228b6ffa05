#pragma once
#include <QString>

namespace platform {

// The per-user store of string preferences by key. Every window reads it when it starts,
// so writes are flushed at once.
class Preferences {
public:
    static QString value(const QString& key, const QString& fallback = {});
    static void setValue(const QString& key, const QString& value);
    static bool contains(const QString& key);
    static void remove(const QString& key);
};

} // namespace platform
