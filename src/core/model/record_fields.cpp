#include "core/model/record_fields.h"

#include "core/model/id_source.h"

namespace model::fields {

void ReadIds::mark(qint64 id)
{
    if (m_gathered)
        m_gathered->push_back(id);
    else
        IdSource::shared().markUsed(id);
}

void ReadIds::mark(const QString& decimalId)
{
    bool ok = false;
    const qint64 id = decimalId.toLongLong(&ok);
    if (ok)
        mark(id);
}

} // namespace model::fields
