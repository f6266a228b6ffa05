/*
 * Supplies the fixed choices for serial settings and fonts, and the current time as text. Each
 * table is a function-local static, built on the first call and returned by reference, so callers
 * share one copy.
 */
#include "core/model/constants.h"

#include <QDateTime>

namespace model {

// The first entry is a text key, not a rate, so code that turns entries into numbers has to treat
// it apart.
const QStringList& Constants::deviceSerialBaudRate()
{
    static const QStringList table{
        QStringLiteral("serial_baudRate_ignore"), QStringLiteral("300"), QStringLiteral("600"),
        QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
        QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("43000"), QStringLiteral("56000"),
        QStringLiteral("57600"), QStringLiteral("115200"),
    };
    return table;
}

// Device::portParityStr() finds its label by comparing the value letters, so changing a letter
// leaves records that store the old one without a label.
const std::vector<LabelValue>& Constants::deviceSerialPortParity()
{
    static const std::vector<LabelValue> table{
        {QStringLiteral("serial_port_parity_null"), QStringLiteral("N")},
        {QStringLiteral("serial_port_parity_odd"), QStringLiteral("O")},
        {QStringLiteral("serial_port_parity_even"), QStringLiteral("E")},
    };
    return table;
}

const std::vector<int>& Constants::deviceSerialStopBits()
{
    static const std::vector<int> table{1, 2};
    return table;
}

// Nodes store the family string, so changing one here separates it from nodes already saved; a
// label can change without touching them.
const std::vector<FontFamily>& Constants::fontFamilyList()
{
    static const std::vector<FontFamily> table{
        {QStringLiteral("Song"), QStringLiteral("宋体")},
        {QStringLiteral("Cartoon"), QStringLiteral("卡通")},
        {QStringLiteral("Rainbow cloud"), QStringLiteral("彩云")},
        {QStringLiteral("Regular script"), QStringLiteral("楷体")},
        {QStringLiteral("Accor black"), QStringLiteral("雅黑")},
        {QStringLiteral("Black"), QStringLiteral("黑体")},
        {QStringLiteral("DaHei"), QStringLiteral("大黑")},
        {QStringLiteral("XiaoBiaoSong"), QStringLiteral("小标宋")},
        {QStringLiteral("ChaoCuHei"), QStringLiteral("超粗黑")},
    };
    return table;
}

QString Constants::getCurrentTime()
{
    // In the pattern MM is the month and mm the minute. Seconds are dropped, so two calls within
    // the same minute give equal texts.
    return QDateTime::currentDateTime().toString(timePattern);
}

} // namespace model
