/*
 * Decides whether text is a strict IPv4 literal and builds the address from its digits.
 * parseIpv4Literal is the base: the literal test asks only whether it gave a value, the mask test
 * works on its bits, and the general address test turns to Qt's IPv6 parser when it gave none.
 */
#include "core/net/ipv4_literal.h"

namespace net {

std::optional<QHostAddress> parseIpv4Literal(const QString& text)
{
    const auto parts = QStringView(text).split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    quint32 value = 0;
    for (const auto part : parts) {
        // The three-digit limit also keeps n at 999 or below; "0" passes, "01" does not.
        if (part.isEmpty() || part.size() > 3 || (part.size() > 1 && part.front() == u'0'))
            return std::nullopt;
        int n = 0;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            n = n * 10 + (c.unicode() - u'0');
        }
        if (n > 255)
            return std::nullopt;
        value = (value << 8) | static_cast<quint32>(n);
    }
    return QHostAddress(value);
}

bool isIpv4Literal(const QString& text)
{
    return parseIpv4Literal(text).has_value();
}

bool isIpAddressText(const QString& text)
{
    if (isIpv4Literal(text))
        return true;
    if (!text.contains(u':') || text.contains(u'%') || text.contains(u' ') || text.contains(u'[') || text.contains(u'/'))
        return false;
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv6Protocol;
}

bool isContiguousIpv4Mask(const QString& text)
{
    const auto address = parseIpv4Literal(text);
    if (!address)
        return false;
    const quint32 bits = address->toIPv4Address();
    // Ones then zeros: the inverted mask plus one is a power of two (or zero for all ones).
    const quint32 hostPart = ~bits;
    return (hostPart & (hostPart + 1)) == 0;
}

} // namespace net
