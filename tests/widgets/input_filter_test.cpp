#include "ui/shared/widgets/ip_address_input_formatter.h"
#include "ui/shared/widgets/text_input_filter.h"
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "qstring_printer.h"

using namespace ui;

namespace {

struct IpCase {
    const char* oldText;
    const char16_t* newText;
    const char16_t* kept;
};

// Each proposal against an old value, and the text the field keeps.
const IpCase kIpCases[] = {
    {"", u"", u""},
    {"", u"1", u"1"},
    {"19", u"192.", u"192."},
    {"192.16", u"192.168.", u"192.168."},
    {"", u".5", u".5"},
    {"1.", u"1..2", u"1..2"},          // an empty part in the middle is skipped, not refused
    {"192.168.1.", u"192.168.1.1", u"192.168.1.1"},
    {"0", u"0", u"0"},
    {"192.168.1.1", u"192.168.1.1.", u"192.168.1.1"}, // four parts and a trailing dot
    {"192.168.1.1", u"192.168.1.1.5", u"192.168.1.1"}, // five parts
    {"25", u"256", u"25"},
    {"0", u"01", u"0"},
    {"1", u"1 ", u"1"},                // a trailing blank
    {"1.", u"1..", u"1."},             // a trailing double dot
    {"", u"0x1", u""},                 // hexadecimal is no octet
    {"", u"a", u""},
    {"1", u"-1", u"1"},                // reads as a number, but below 0
    {"", u"+1", u"+1"},                // the usual integer reading takes a sign
    {"192", u"192\u3002", u"192."},    // the full-width stop becomes "."
    {"192", u"192\u3002168", u"192.168"},
    {"1.1.1", u"1\u30021\u30021\u3002", u"1.1.1."},
    {"256", u"256\u3002", u"256"},     // normalised, then still checked
};

} // namespace

TEST(IpAddressInputFormatter, KeepsTheNewTextOrTheOldOne)
{
    for (const IpCase& c : kIpCases) {
        const QString oldText = QString::fromUtf8(c.oldText);
        const QString newText = QString::fromUtf16(c.newText);
        EXPECT_EQ(IpAddressInputFormatter::format(oldText, newText), QString::fromUtf16(c.kept))
            << "old '" << c.oldText << "' new '" << newText.toStdString() << "'";
    }
}

TEST(IpAddressInputFormatter, RefusalHandsBackTheOldValueWithItsCaret)
{
    const TextEditValue old{QStringLiteral("25"), 2};
    EXPECT_EQ(IpAddressInputFormatter().apply(old, {QStringLiteral("256"), 3}), old);
}

TEST(CharacterFilters, KeepOnlyAdmittedCharacters)
{
    struct Case {
        std::shared_ptr<const TextInputFilter> filter;
        const char* in;
        int cursor;
        const char* out;
        int outCursor;
    };
    const Case cases[] = {
        {digitsOnlyFilter(), "1234", 4, "1234", 4},
        {digitsOnlyFilter(), "12a4", 3, "124", 2},      // typed letter dropped, caret follows
        {digitsOnlyFilter(), "w:1 366px", 9, "1366", 4}, // pasted mixed text keeps its digits
        {digitsOnlyFilter(), "-5", 2, "5", 1},           // no sign
        {digitsOnlyFilter(), "1.5", 3, "15", 2},         // no decimal point
        {digitsOnlyFilter(), "\u0661", 1, "", 0},        // other scripts' digits are no 0-9
        {hexColorCharactersFilter(), "#1e88E5", 7, "#1e88E5", 7},
        {hexColorCharactersFilter(), "#zz 12-", 7, "#zz12", 5}, // letters beyond f still pass
    };
    for (const Case& c : cases) {
        const TextEditValue got = c.filter->apply({}, {QString::fromUtf8(c.in), c.cursor});
        EXPECT_EQ(got.text, QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(got.cursor, c.outCursor) << c.in;
    }
}

TEST(TextInputFilterValidator, ShapesTypingInALineEdit)
{
    QLineEdit ip;
    ip.setValidator(new TextInputFilterValidator(&ip, {std::make_shared<IpAddressInputFormatter>()}));
    QTest::keyClicks(&ip, QStringLiteral("192.168.1.1"));
    EXPECT_EQ(ip.text(), QStringLiteral("192.168.1.1"));
    QTest::keyClicks(&ip, QStringLiteral(".")); // no fifth part
    EXPECT_EQ(ip.text(), QStringLiteral("192.168.1.1"));
    QTest::keyClicks(&ip, QStringLiteral("999")); // 19 and 199 pass, 1999 is refused
    EXPECT_EQ(ip.text(), QStringLiteral("192.168.1.199"));
    QTest::keyClick(&ip, Qt::Key_Backspace);
    EXPECT_EQ(ip.text(), QStringLiteral("192.168.1.19"));

    QLineEdit digits;
    digits.setValidator(new TextInputFilterValidator(&digits, {digitsOnlyFilter()}));
    QTest::keyClicks(&digits, QStringLiteral("1a2b3"));
    EXPECT_EQ(digits.text(), QStringLiteral("123"));
    digits.insert(QStringLiteral("x4y")); // a paste keeps the digits
    EXPECT_EQ(digits.text(), QStringLiteral("1234"));
}
