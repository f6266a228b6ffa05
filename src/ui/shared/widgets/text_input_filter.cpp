/*
 * Reshapes or rejects what is typed into a line edit. The validator hands each proposed text to
 * applyFilters, which passes it through the filters in turn, and then compares the outcome with
 * the last text the edit held to choose between undoing the edit and writing the reshaped text
 * back. The ready-made filters hold no changing state, so one shared instance of each serves all
 * callers.
 */
#include "ui/shared/widgets/text_input_filter.h"
#include <QLineEdit>

namespace ui {

TextEditValue AllowedCharactersFilter::apply(const TextEditValue&, const TextEditValue& newValue) const
{
    TextEditValue out;
    out.text.reserve(newValue.text.size());
    int cursor = newValue.cursor;
    // Each dropped character in front of the caret pulls it one place left: "1a2" with the caret
    // at 2 becomes "12" with the caret at 1. An unknown caret (-1) stays -1.
    for (int i = 0; i < newValue.text.size(); ++i) {
        const QChar c = newValue.text.at(i);
        if (m_allowed(c))
            out.text.append(c);
        else if (newValue.cursor >= 0 && i < newValue.cursor)
            --cursor;
    }
    out.cursor = cursor;
    return out;
}

std::shared_ptr<const TextInputFilter> digitsOnlyFilter()
{
    static const auto filter = std::make_shared<const AllowedCharactersFilter>(
        [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    return filter;
}

namespace {
class SignedDigitsFilter : public TextInputFilter {
public:
    TextEditValue apply(const TextEditValue&, const TextEditValue& newValue) const override
    {
        TextEditValue out;
        int cursor = newValue.cursor;
        for (int i = 0; i < newValue.text.size(); ++i) {
            const QChar c = newValue.text.at(i);
            const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
            // The test looks at the output, not the input position, so a minus counts as leading
            // even after dropped characters: "a-5" gives "-5", while "5-3" gives "53".
            if (digit || (c == QLatin1Char('-') && out.text.isEmpty()))
                out.text.append(c);
            else if (newValue.cursor >= 0 && i < newValue.cursor)
                --cursor;
        }
        out.cursor = cursor;
        return out;
    }
};
} // namespace

std::shared_ptr<const TextInputFilter> signedDigitsFilter()
{
    static const auto filter = std::make_shared<const SignedDigitsFilter>();
    return filter;
}

std::shared_ptr<const TextInputFilter> hexColorCharactersFilter()
{
    static const auto filter = std::make_shared<const AllowedCharactersFilter>([](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('#');
    });
    return filter;
}

TextEditValue applyFilters(const TextInputFilterList& filters, const TextEditValue& oldValue,
                           const TextEditValue& newValue)
{
    TextEditValue value = newValue;
    // Every filter gets the same old value, while the new value carries the earlier filters'
    // changes. Null entries are skipped, and an empty list returns the proposal unchanged.
    for (const auto& f : filters)
        if (f)
            value = f->apply(oldValue, value);
    return value;
}

TextInputFilterValidator::TextInputFilterValidator(QLineEdit* edit, TextInputFilterList filters)
    : QValidator(edit), m_filters(std::move(filters)), m_last(edit ? edit->text() : QString())
{
    // Every text the edit ends up holding (typed, reshaped, undone or set by the program) is the
    // old value of the next edit.
    if (edit)
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_last = text; });
}

QValidator::State TextInputFilterValidator::validate(QString& input, int& pos) const
{
    if (m_passThrough || input == m_last)
        return Acceptable;
    const TextEditValue result = applyFilters(m_filters, {m_last, -1}, {input, pos});
    // With digits only and "12" held, typing "x" proposes "12x", which filters back to "12" and is
    // refused; pasting "3x" at the end gives "123" and goes on below.
    if (result.text == m_last && input != m_last)
        return Invalid;
    input = result.text;
    // Either caret is capped at the new length, as the filtered text may be shorter than the
    // proposal.
    if (result.cursor >= 0)
        pos = std::min<int>(result.cursor, input.size());
    else
        pos = std::min<int>(pos, input.size());
    return Acceptable;
}

} // namespace ui
