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

qint64 IdSource::next()
{
    std::lock_guard lock(m_mutex);
    for (;;) {
        // Fold into 1..2^31-1; 0 is "no id" in the stored forms.
        const qint64 id = static_cast<qint64>(m_random() % static_cast<quint32>(kMaxId)) + 1;
        if (m_used.insert(id).second)
            return id;
    }
}

void IdSource::markUsed(qint64 id)
{
    if (id < 1 || id > kMaxId)
        return;
    std::lock_guard lock(m_mutex);
    m_used.insert(id);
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
    m_used.reserve(m_used.size() + ids.size());
    for (const qint64 id : ids) {
        if (id >= 1 && id <= kMaxId)
            m_used.insert(id);
    }
}

bool IdSource::isUsed(qint64 id) const
{
    std::lock_guard lock(m_mutex);
    return m_used.count(id) != 0;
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
