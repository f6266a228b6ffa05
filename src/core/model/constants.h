#pragma once
#include <QString>
#include <QStringList>

#include <vector>

namespace model {

struct LabelValue {
    QString name;  // text key of the label
    QString value; // what a record stores
};

struct FontFamily {
    QString family; // what a node stores in "fontFamily" and text is drawn with
    QString label;  // shown as it stands in both languages
};

// Fixed tables; their order is the order lists show them in.
class Constants {
public:
    static const QStringList& deviceSerialBaudRate();
    static const std::vector<LabelValue>& deviceSerialPortParity();
    static const std::vector<int>& deviceSerialStopBits();
    static const std::vector<FontFamily>& fontFamilyList();

    static inline const QString timePattern = QStringLiteral("yyyy-MM-dd HH:mm");
    // Local time now, in timePattern.
    static QString getCurrentTime();
};

} // namespace model
