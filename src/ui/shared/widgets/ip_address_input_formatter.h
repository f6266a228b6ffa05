#pragma once
#include "ui/shared/widgets/text_input_filter.h"

namespace ui {

// Shapes the typing of a dotted IPv4 address: partial addresses pass ("", "1", "192.", ".5"),
// anything that cannot grow into an address keeps the old value. It never proves that a text
// is a complete address.
class IpAddressInputFormatter : public TextInputFilter {
public:
    TextEditValue apply(const TextEditValue& oldValue, const TextEditValue& newValue) const override;

    // The text form of the same rule: the text to keep.
    static QString format(const QString& oldText, const QString& newText);
};

} // namespace ui
