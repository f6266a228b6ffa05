#pragma once
#include <QString>
#include <QValidator>
#include <memory>
#include <vector>

class QLineEdit;

namespace ui {

// A text and its caret, as a typing filter sees them.
struct TextEditValue {
    QString text;
    int cursor = -1; // -1: not known (the field keeps its own caret)
    bool operator==(const TextEditValue&) const = default;
};

// A typing filter: given the field's value before an edit and the value the edit proposes,
// answers with the value to keep (the proposal, a reshaped proposal, or the old value).
class TextInputFilter {
public:
    virtual ~TextInputFilter() = default;
    virtual TextEditValue apply(const TextEditValue& oldValue, const TextEditValue& newValue) const = 0;
};
using TextInputFilterList = std::vector<std::shared_ptr<const TextInputFilter>>;

// Keeps only the characters that `allowed` admits; pasting mixed text keeps the admitted ones.
class AllowedCharactersFilter : public TextInputFilter {
public:
    using Predicate = bool (*)(QChar);
    explicit AllowedCharactersFilter(Predicate allowed) : m_allowed(allowed) {}
    TextEditValue apply(const TextEditValue& oldValue, const TextEditValue& newValue) const override;

private:
    Predicate m_allowed;
};

// The digits 0 to 9 only (number fields).
std::shared_ptr<const TextInputFilter> digitsOnlyFilter();
// The digits 0 to 9 and one minus sign in front (positions and gaps, which may be negative).
std::shared_ptr<const TextInputFilter> signedDigitsFilter();
// a to z, A to Z, 0 to 9 and "#" (the colour row's hex field).
std::shared_ptr<const TextInputFilter> hexColorCharactersFilter();

// Runs the filters in order, each on the previous one's result.
TextEditValue applyFilters(const TextInputFilterList& filters, const TextEditValue& oldValue,
                           const TextEditValue& newValue);

// Puts a list of filters onto a QLineEdit: the edit's last accepted text is the old value, the
// text the user's edit produced is the new one. A filter that keeps the old value rejects the
// edit (the line edit then undoes it); a reshaped value replaces the typed one.
class TextInputFilterValidator : public QValidator {
    Q_OBJECT
public:
    TextInputFilterValidator(QLineEdit* edit, TextInputFilterList filters);
    State validate(QString& input, int& pos) const override;

    // While set, texts pass unfiltered: a text the program puts into the field (a negative gap
    // in a digits-only field, say) is shown as it is; filters shape only the user's typing.
    void setPassThrough(bool on) { m_passThrough = on; }

private:
    TextInputFilterList m_filters;
    QString m_last;
    bool m_passThrough = false;
};

} // namespace ui
