// Input: an old text and a proposed text, separated by the first NUL byte, as UTF-8.
#include "ui/shared/style/color_utils_mixin.h"
#include "ui/shared/widgets/ip_address_input_formatter.h"
#include "ui/shared/widgets/text_input_filter.h"
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(bytes, 0, size);
    const size_t split = nul ? size_t(static_cast<const char*>(nul) - bytes) : size;
    const QString oldText = QString::fromUtf8(bytes, qsizetype(split));
    const QString newText = split < size ? QString::fromUtf8(bytes + split + 1, qsizetype(size - split - 1)) : QString();

    // The address filter keeps the old value or the (normalised) new one, nothing else.
    const QString kept = ui::IpAddressInputFormatter::format(oldText, newText);
    QString normalised = newText;
    normalised.replace(QChar(0x3002), QLatin1Char('.'));
    if (kept != oldText && kept != normalised)
        std::abort();

    // The character filters keep only what they admit, with the caret inside the text.
    const ui::TextEditValue digits = ui::digitsOnlyFilter()->apply({oldText, 0}, {newText, int(newText.size())});
    for (QChar c : digits.text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            std::abort();
    if (digits.cursor < 0 || digits.cursor > digits.text.size())
        std::abort();

    (void)ui::ColorUtilsMixin::toColor(newText, 0.5);
    return 0;
}
