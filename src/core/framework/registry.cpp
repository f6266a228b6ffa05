/*
 * Keeps type-erased objects in a map by type and tag, each with a close step and a rising order
 * number. Removing one entry or clearing them all takes entries out of the map before their close
 * steps run. The order number lets clearing go from newest to oldest.
 */
#include "core/framework/registry.h"
#include <algorithm>
#include <vector>

namespace framework {

Registry::~Registry() { clear(); }

void Registry::clear()
{
    std::vector<Entry> rest;
    for (auto& [key, entry] : m_entries)
        rest.push_back(std::move(entry));
    m_entries.clear();
    // The map iterates by key, not age: orders 1, 2, 3 close as 3, 2, 1.
    std::sort(rest.begin(), rest.end(), [](const Entry& a, const Entry& b) { return a.order > b.order; });
    for (auto& e : rest)
        if (e.onClose)
            e.onClose();
}

std::pair<std::shared_ptr<void>, bool> Registry::putRaw(TypeKey type, const QString& tag,
                                                        std::shared_ptr<void> object, std::function<void()> onClose)
{
    auto key = std::make_pair(type, tag);
    auto it = m_entries.find(key);
    if (it != m_entries.end())
        return {it->second.object, false};
    m_entries.emplace(key, Entry{object, std::move(onClose), ++m_order});
    return {object, true};
}

std::shared_ptr<void> Registry::findRaw(TypeKey type, const QString& tag) const
{
    auto it = m_entries.find(std::make_pair(type, tag));
    return it == m_entries.end() ? nullptr : it->second.object;
}

bool Registry::removeRaw(TypeKey type, const QString& tag, const std::shared_ptr<void>& onlyIf)
{
    auto it = m_entries.find(std::make_pair(type, tag));
    if (it == m_entries.end())
        return false;
    // A null `onlyIf` skips this check and removes whatever is registered.
    if (onlyIf && it->second.object != onlyIf)
        return false;
    // This local keeps the object alive through its close step, even if the registry held the last
    // reference.
    Entry entry = std::move(it->second);
    m_entries.erase(it);
    // After the erase: a close step that registers or removes again sees a consistent registry.
    if (entry.onClose)
        entry.onClose();
    return true;
}

} // namespace framework
