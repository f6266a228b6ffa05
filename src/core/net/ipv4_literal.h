#pragma once
#include <QHostAddress>
#include <QString>
#include <optional>

namespace net {

// A dotted IPv4 literal of four decimal parts 0..255 without leading zeros ("192.168.1.5").
// Nothing else is accepted: no host names (no look-up ever leaves the machine), no shorthand
// forms such as "10.1", no IPv6, no blanks.
std::optional<QHostAddress> parseIpv4Literal(const QString& text);
bool isIpv4Literal(const QString& text);

// The forms the address fields of the command-library screens accept: an IPv4 literal as above,
// or an IPv6 address in its textual form (no zone, no blanks).
bool isIpAddressText(const QString& text);

// An IPv4 literal whose bits are ones followed by zeros ("255.255.255.0", "255.255.240.0").
bool isContiguousIpv4Mask(const QString& text);

} // namespace net
