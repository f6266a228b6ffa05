/*
 * Hands out random ids that are not yet in use and records ids met elsewhere, all in one hash
 * table with linear probing. The public methods take the mutex; growFor and insert do not, so
 * their callers must already hold it. Zero marks a free slot, which is why every id is
 * range-checked or folded before it is inserted.
 */
#include "core/model/id_source.h"

#include <QRandomGenerator>

namespace model {

IdSource::IdSource(std::function<quint32()> random) : m_random(std::move(random))
{
    if (!m_random)
        m_random = [] { return QRandomGenerator::global()->generate(); };
}

IdSource& IdSource::shared()
{
    static IdSource source;
    return source;
}

namespace {
// Ids may come in runs (a file's own numbering): a multiplicative hash spreads them over the table.
size_t slotOf(quint32 id, size_t mask)
{
    // Masking works as a remainder only because the table size is a power of two.
    return static_cast<size_t>((static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
} // namespace

void IdSource::growFor(size_t count)
{
    // Starting at 1024 and doubling keeps the size a power of two. The 513th id needs 1026 slots,
    // so the table grows to 2048.
    size_t capacity = m_slots.empty() ? 1024 : m_slots.size();
    while (capacity < count * 2)
        capacity *= 2;
    if (capacity == m_slots.size())
        return;
    std::vector<quint32> old(capacity, 0);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const quint32 id : old) {
        if (id == 0)
            continue;
        // The mask has changed, so each id is probed for again; copying slots across would leave
        // ids where a search misses them.
        size_t at = slotOf(id, mask);
        while (m_slots[at] != 0)
            at = (at + 1) & mask;
        m_slots[at] = id;
    }
}

bool IdSource::insert(quint32 id)
{
    growFor(m_count + 1);
    const size_t mask = m_slots.size() - 1;
    // The probe ends because growFor has kept at least half the slots free.
    for (size_t at = slotOf(id, mask);; at = (at + 1) & mask) {
        if (m_slots[at] == id)
            return false;
        if (m_slots[at] == 0) {
            m_slots[at] = id;
            ++m_count;
            return true;
        }
    }
}

qint64 IdSource::next()
{
    std::lock_guard lock(m_mutex);
    // An id already in use is drawn again, so a generator that repeats itself forever would never
    // leave this loop.
    for (;;) {
        // Fold into 1..2^31-1; 0 is "no id" in the stored forms.
        const quint32 id = m_random() % static_cast<quint32>(kMaxId) + 1;
        if (insert(id))
            return id;
    }
}

void IdSource::markUsed(qint64 id)
{
    if (id < 1 || id > kMaxId)
        return;
    std::lock_guard lock(m_mutex);
    insert(static_cast<quint32>(id));
}

void IdSource::markUsed(const QString& decimalId)
{
    bool ok = false;
    const qint64 id = decimalId.toLongLong(&ok);
    if (ok)
        markUsed(id);
}

void IdSource::markUsedAll(const std::vector<qint64>& ids)
{
    std::lock_guard lock(m_mutex);
    // Room for all at once (ids read again, as a project opened twice, are counted once).
    growFor(m_count + ids.size());
    for (const qint64 id : ids) {
        // Calls insert, not markUsed, which would lock the same non-recursive mutex again.
        if (id >= 1 && id <= kMaxId)
            insert(static_cast<quint32>(id));
    }
}

bool IdSource::isUsed(qint64 id) const
{
    if (id < 1 || id > kMaxId)
        return false;
    std::lock_guard lock(m_mutex);
    // Without slots the mask would wrap round to the largest size_t and the probe would read out
    // of bounds.
    if (m_slots.empty())
        return false;
    const size_t mask = m_slots.size() - 1;
    for (size_t at = slotOf(static_cast<quint32>(id), mask);; at = (at + 1) & mask) {
        if (m_slots[at] == id)
            return true;
        if (m_slots[at] == 0)
            return false;
    }
}

qint64 freshId()
{
    return IdSource::shared().next();
}

QString freshIdText()
{
    return QString::number(freshId());
}

} // namespace model
