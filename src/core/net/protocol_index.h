#pragma once
#include <QObject>
#include <QString>

namespace net {

// The window's request-id counter ("protocol_index"): every host request, each file piece
// too, takes the next id; the first is "1" and the counter never goes back.
class ProtocolIndex : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    QString getId() { return QString::number(++m_counter); }
    qint64 current() const { return m_counter; }

private:
    qint64 m_counter = 0;
};

} // namespace net
