/*
 * Keeps string preferences in a per-user INI file through one QSettings object that the methods
 * share. Reads sync first to pick up what another process wrote, and writes sync afterwards to
 * reach the file at once.
 */
#include "platform/preferences.h"

#include <QSettings>

namespace platform {
namespace {
QSettings& store()
{
    // Built on the first call, then kept until the program ends.
    static QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quorvane"),
                              QStringLiteral("Quorvane"));
    return settings;
}
} // namespace

QString Preferences::value(const QString& key, const QString& fallback)
{
    store().sync();
    return store().value(key, fallback).toString();
}

void Preferences::setValue(const QString& key, const QString& value)
{
    store().setValue(key, value);
    store().sync();
}

bool Preferences::contains(const QString& key)
{
    store().sync();
    return store().contains(key);
}

void Preferences::remove(const QString& key)
{
    store().remove(key);
    store().sync();
}

} // namespace platform
