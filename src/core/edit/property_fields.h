#pragma once
#include "core/edit/property_rules.h"
#include "core/model/enums.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace edit {
class EditProjectLogic;
}

// The input fields of the property panels as data: what a field is called, what it admits, what it
// shows of the node and which setter its commit calls. The panels build their rows from these;
// everything a field does beyond drawing is here and runs without a window.
namespace edit::fields {

// What typing admits.
enum class InputKind {
    digits,       // 0 to 9
    signedDigits, // 0 to 9 and one leading minus
    free,         // anything
};

// What a field works on at one refill or commit.
struct FieldScope {
    EditProjectLogic* logic = nullptr;
    // The node the panel shows (null for the group panel) and its id.
    const model::WidgetNode* node = nullptr;
    qint64 nodeId = 0;
    // The multi-selection (the group panel).
    const rules::Group* group = nullptr;
    // A slider's range may be typed (false while a slide action drives a dynamic command).
    bool rangeEditable = true;
};

// What a commit asks of the panel afterwards.
struct CommitResult {
    // The value was refused: the field shows the node's value again.
    bool refill = false;
    // Texts to put into fields now, by field id (the field itself included).
    std::vector<std::pair<QString, QString>> show;
};

// Another field's present text, by id.
using TextOf = std::function<QString(const QString& fieldId)>;

struct FieldDescriptor {
    QString id;    // unique within its panel; also the widget's objectName
    QString label; // a short fixed text ("X", "W") or a text key
    QString icon;  // an image before the input, "" for none
    QString hint;  // text key shown while the field is empty
    InputKind input = InputKind::digits;
    rules::EmptyRule empty = rules::EmptyRule::zero;
    // The ids whose texts the commit reads (the field's own first); a commit that finds all of
    // them as they were filled is no edit and calls nothing.
    QStringList reads;
    std::function<QString(const FieldScope&)> read;
    std::function<CommitResult(const FieldScope&, const QString& text, const TextOf& textOf)> commit;
    // Null: always enabled.
    std::function<bool(const FieldScope&)> enabled;
};

// --- The panels as data ----------------------------------------------------------------------
// Each panel is written once, in property_fields.cpp: its sections from top to bottom, each row's
// fields (the row brings its field's descriptor) and the pieces that are no plain field. The
// property column builds its widgets from it, and fieldsOf reads the fields from it.

// A piece of a panel that is no plain field: the property column makes its widget, which reads
// the node itself at every refill.
enum class PartKind {
    none,        // the item is a field or a label
    colorRow,    // the colour row of `PanelItem::color`, which places its own `PanelItem::fields`
    mediaPicker, // the image or video picker tile
    twoOption,   // the two-option control
    fontFamily,
    bold,
    italic,
    underline,
    fontAlign,
};

// One place in a row: a field (by its descriptor's id), a part, or a text key on its own.
struct PanelItem {
    QString field;
    PartKind part = PartKind::none;
    model::SelectColorType color = model::SelectColorType::pageBackgroundColor;
    // A colour row's own fields (the border width, the corner radii).
    QStringList fields;
    QString label;      // a text key shown before the next row, outside any box
    double width = 120; // width units
    double height = 30; // height units
};
using PanelRow = std::vector<PanelItem>;

struct PanelSection {
    QString title; // text key; "" when the parts bring their own
    std::vector<PanelRow> rows;
};

struct PanelLayout {
    QString tag; // the registry tag of the panel's view state ("TextEditViewState")
    std::vector<PanelSection> sections;
    double trailingSpace = 0; // height units after the last section
};

// The panel of a kind (none and interaction: an empty one).
const PanelLayout& panelLayout(rules::PanelKind panel);

// The fields a panel holds, in its layout's order from top to bottom, a colour row's own fields
// at the row's place: the panel fills them all and hands a row its own.
const std::vector<FieldDescriptor>& fieldsOf(rules::PanelKind panel);
// One of them by id, or null.
const FieldDescriptor* findField(rules::PanelKind panel, const QString& id);

// Field ids.
namespace id {
inline const QString x = QStringLiteral("fieldX");
inline const QString y = QStringLiteral("fieldY");
inline const QString width = QStringLiteral("fieldW");
inline const QString height = QStringLiteral("fieldH");
inline const QString borderWidth = QStringLiteral("fieldBorderWidth");
inline const QString letterSpace = QStringLiteral("fieldLetterSpace");
inline const QString lineSpace = QStringLiteral("fieldLineSpace");
inline const QString fontSize = QStringLiteral("fieldFontSize");
inline const QString content = QStringLiteral("fieldContent");
inline const QString radiusAll = QStringLiteral("fieldRadiusAll");
inline const QString radiusTopLeft = QStringLiteral("fieldRadiusTopLeft");
inline const QString radiusTopRight = QStringLiteral("fieldRadiusTopRight");
inline const QString radiusBottomLeft = QStringLiteral("fieldRadiusBottomLeft");
inline const QString radiusBottomRight = QStringLiteral("fieldRadiusBottomRight");
inline const QString sliderMax = QStringLiteral("fieldSliderMax");
inline const QString sliderMin = QStringLiteral("fieldSliderMin");
inline const QString sliderDefault = QStringLiteral("fieldSliderDefault");
inline const QString verticalGap = QStringLiteral("fieldVerticalGap");
inline const QString horizontalGap = QStringLiteral("fieldHorizontalGap");
} // namespace id

} // namespace edit::fields
