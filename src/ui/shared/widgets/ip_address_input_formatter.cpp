#include "ui/shared/widgets/ip_address_input_formatter.h"
#include <QStringList>

namespace ui {

namespace {
constexpr QChar kFullWidthStop(0x3002);

// The platform's usual integer reading: surrounding blanks and a leading sign allowed.
bool readsAsOctet(const QString& part)
{
    bool ok = false;
    const int v = part.trimmed().toInt(&ok, 10);
    return ok && v >= 0 && v <= 255;
}
} // namespace

TextEditValue IpAddressInputFormatter::apply(const TextEditValue& oldValue, const TextEditValue& newValue) const
{
    TextEditValue value = newValue;
    if (value.text.contains(kFullWidthStop)) {
        // A new value holding only the text: the proposed caret is not carried over.
        value = TextEditValue{QString(value.text).replace(kFullWidthStop, QLatin1Char('.')), -1};
    }
    const QString& text = value.text;
    if (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1String("..")))
        return oldValue;
    const QStringList parts = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() > 4 || (parts.size() == 4 && text.endsWith(QLatin1Char('.'))))
        return oldValue;
    for (const QString& part : parts) {
        if (!readsAsOctet(part))
            return oldValue;
        if (part.size() > 1 && part.startsWith(QLatin1Char('0')))
            return oldValue;
    }
    return value;
}

QString IpAddressInputFormatter::format(const QString& oldText, const QString& newText)
{
    return IpAddressInputFormatter().apply({oldText, -1}, {newText, -1}).text;
}

} // namespace ui
