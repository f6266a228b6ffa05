#pragma once
#include <QtGlobal>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace edit {

// What the edits changed, in order: the top elements (or pages) written in place, each with a
// serial. A view that keeps its own picture of the page asks what changed since it last looked
// and brings only that up to date; several views may ask, each at its own pace. When too much
// has gone by, or something no entry names changed, the answer is "everything".
class TouchLog {
public:
    quint64 serial() const { return m_serial; }

    void note(qint64 id)
    {
        if (m_entries.size() >= kMaxEntries) {
            m_entries.clear();
            m_everythingAt = ++m_serial;
        }
        m_entries.emplace_back(++m_serial, id);
    }
    void noteEverything()
    {
        m_entries.clear();
        m_everythingAt = ++m_serial;
    }

    // The ids noted after `serial` (with repeats), or nothing when anything may have changed.
    std::optional<std::vector<qint64>> since(quint64 serial) const
    {
        if (m_everythingAt > serial)
            return std::nullopt;
        const auto first = std::upper_bound(m_entries.begin(), m_entries.end(), serial,
                                            [](quint64 s, const std::pair<quint64, qint64>& e) { return s < e.first; });
        std::vector<qint64> ids;
        ids.reserve(size_t(m_entries.end() - first));
        for (auto it = first; it != m_entries.end(); ++it)
            ids.push_back(it->second);
        return ids;
    }

private:
    static constexpr size_t kMaxEntries = 1024;
    std::vector<std::pair<quint64, qint64>> m_entries;
    quint64 m_serial = 0;
    quint64 m_everythingAt = 0;
};

} // namespace edit
