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
    // Plain digits, as the records hold them, are read here: Qt's reading of numbers costs more
    // than the rest of a command's read. Anything else is read as Qt reads it.
    if (const qsizetype n = decimalId.size(); n > 0 && n <= 18) {
        qint64 id = 0;
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = decimalId[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            id = id * 10 + (c - u'0');
        }
        if (i == n) {
            mark(id);
            return;
        }
    }
    bool ok = false;
    const qint64 id = decimalId.toLongLong(&ok);
    if (ok)
        mark(id);
}

} // namespace model::fields
