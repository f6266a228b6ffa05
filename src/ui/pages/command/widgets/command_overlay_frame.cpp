/*
 * Draws a dimmed layer with a panel at its right edge and fills that panel with a title, a form
 * and, if asked, a footer. The constructor builds this skeleton once; callers then append
 * controls, and the order of their calls is the order on screen. Labels, boxes, fields and
 * selectors alike pass through add(), which puts them into the row opened by beginRow() or, with
 * none open, straight into the form. Clicks on the footer's buttons run the callbacks stored last.
 */
#include "ui/pages/command/widgets/command_overlay_frame.h"
#include "ui/shared/widgets/thin_scroll_bar.h"
#include "core/i18n/language_text.h"
#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/drop_down_selector.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ui {

namespace {

// In a panel 300 wide the form's margins of 10 leave 280, so these controls fit with 20 to spare.
constexpr int kControlWidth = 260;

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // The palette's Window colour is painted only with this set; without it the line would be
    // invisible.
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(0xFF52555D));
    line->setPalette(p);
    return line;
}

} // namespace

CommandOverlayFrame::CommandOverlayFrame(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("overlayFrame"));
    // Mouse events that the panel's children leave unhandled climb to this widget and stop here,
    // instead of going on to the parent.
    setAttribute(Qt::WA_NoMousePropagation);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("overlayPanel"));
    m_panel->setAutoFillBackground(true);
    QPalette pal = m_panel->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(kPanelColor));
    m_panel->setPalette(pal);

    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_title = new QLabel(m_panel);
    m_title->setObjectName(QStringLiteral("overlayTitle"));
    m_title->setFixedHeight(40);
    m_title->setContentsMargins(10, 0, 10, 0);
    m_title->setStyleSheet(QStringLiteral("color: white; font-size: 16px;"));
    setTitle(m_options.titleKey);
    column->addWidget(m_title);
    column->addWidget(divider(m_panel));

    // Made without a parent, since the option below decides whether the scroll area or the panel
    // takes it over.
    m_formWidget = new QWidget;
    m_formWidget->setObjectName(QStringLiteral("overlayForm"));
    m_form = new QVBoxLayout(m_formWidget);
    m_form->setContentsMargins(10, 10, 10, 10);
    m_form->setSpacing(10);
    if (m_options.scrollingForm) {
        // Rows stay packed at the top; the form's own widgets go in before this stretch.
        m_form->addStretch(1);
        m_scroll = new QScrollArea(m_panel);
        m_scroll->setObjectName(QStringLiteral("overlayScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        // Lets the form grow to the size of the viewport, which gives the stretch at its end room
        // to fill.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab stops at the form's controls, not at the area that scrolls them into view.
        m_scroll->setFocusPolicy(Qt::NoFocus);
        applyThinScrollBars(m_scroll);
        m_scroll->setWidget(m_formWidget);
        // The form lies on the panel's colour (setWidget would fill it).
        m_scroll->viewport()->setAutoFillBackground(false);
        m_formWidget->setAutoFillBackground(false);
        column->addWidget(m_scroll, 1);
    } else {
        m_formWidget->setParent(m_panel);
        column->addWidget(m_formWidget, 1);
    }

    // Without a footer both button pointers stay null, and callbacks given to setOnConfirm() or
    // setOnCancel() are never run.
    if (m_options.footer) {
        column->addWidget(divider(m_panel));
        auto* bar = new QWidget(m_panel);
        bar->setObjectName(QStringLiteral("overlayFooter"));
        // Together with the divider of 1 above it, this makes the bottom bar 50 high.
        bar->setFixedHeight(49);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(10);
        row->addStretch(1);
        m_confirm = makeFilledButton(QStringLiteral("main_project_open_sure"), bar);
        m_confirm->setObjectName(QStringLiteral("overlayConfirm"));
        m_cancel = makeOutlinedButton(QStringLiteral("main_project_open_cancel"), bar);
        m_cancel->setObjectName(QStringLiteral("overlayCancel"));
        row->addWidget(m_confirm);
        row->addWidget(m_cancel);
        connect(m_confirm, &QPushButton::clicked, this, [this] {
            // The callback is looked up at the click, so it may be set or replaced after
            // construction, and an empty one is skipped. It runs from a local copy because the
            // action may replace the stored callback or destroy this frame while it is still
            // running.
            if (auto action = m_onConfirm)
                action();
        });
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            if (auto action = m_onCancel)
                action();
        });
        column->addWidget(bar);
    }
}

void CommandOverlayFrame::setTitle(const QString& titleKey)
{
    m_options.titleKey = titleKey;
    // The label keeps the translated text, not the key, so showing it in another language takes a
    // new call.
    m_title->setText(i18n::LanguageText::translate(titleKey));
}

void CommandOverlayFrame::setOnConfirm(std::function<void()> action) { m_onConfirm = std::move(action); }
void CommandOverlayFrame::setOnCancel(std::function<void()> action) { m_onCancel = std::move(action); }

QPushButton* CommandOverlayFrame::makeFilledButton(const QString& textKey, QWidget* parent)
{
    auto* b = new QPushButton(i18n::LanguageText::translate(textKey), parent);
    b->setFixedSize(80, 30);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { background: #7460EE; color: white; border: none; border-radius: 2px;"
                                    " font-size: 14px; padding: 0; }"
                                    "QPushButton:pressed { background: #5F4BD6; }"));
    return b;
}

QPushButton* CommandOverlayFrame::makeOutlinedButton(const QString& textKey, QWidget* parent, QRgb border)
{
    auto* b = new QPushButton(i18n::LanguageText::translate(textKey), parent);
    b->setFixedSize(80, 30);
    b->setCursor(Qt::PointingHandCursor);
    // name() yields #RRGGBB and drops the alpha: 0x80FFFFFF gives the same white border as the
    // default 0xFFFFFFFF.
    b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: white; border: 1px solid %1;"
                                    " border-radius: 2px; font-size: 14px; padding: 0; }"
                                    "QPushButton:pressed { background: rgba(255,255,255,30); }")
                         .arg(QColor::fromRgba(border).name()));
    return b;
}

QWidget* CommandOverlayFrame::makeRowDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #52555D; border: none;"));
    return line;
}

void CommandOverlayFrame::add(QWidget* widget, Qt::Alignment alignment)
{
    // m_row turns null by itself if the row widget is destroyed, and new widgets then go to the
    // form. m_rowLayout has no such guard, so it may be used only after this check.
    if (m_row) {
        widget->setParent(m_row);
        m_rowLayout->addWidget(widget, 0, alignment);
        return;
    }
    insertIntoForm(widget, alignment);
}

void CommandOverlayFrame::addFormWidget(QWidget* widget, Qt::Alignment alignment) { add(widget, alignment); }

void CommandOverlayFrame::insertIntoForm(QWidget* widget, Qt::Alignment alignment)
{
    widget->setParent(m_formWidget);
    // The last item of a scrolling form is its stretch, and new widgets go in just before it:
    // three rows and the stretch make a count of 4, so the next row is inserted at 3. A form that
    // does not scroll has no stretch and is simply appended to.
    const int at = m_options.scrollingForm ? m_form->count() - 1 : m_form->count();
    m_form->insertWidget(at, widget, 0, alignment);
}

QWidget* CommandOverlayFrame::beginRow()
{
    // Closing the row still open keeps rows from nesting; each one lies directly in the form.
    endRow();
    auto* row = new QWidget(m_formWidget);
    m_rowLayout = new QVBoxLayout(row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    // Tighter than the 10 between rows, so that a label visibly belongs to the control below it.
    m_rowLayout->setSpacing(6);
    insertIntoForm(row);
    m_row = row;
    return row;
}

// Only forgets the row, whose widget stays in the form. Calling it with no row open does no harm.
void CommandOverlayFrame::endRow()
{
    m_row = nullptr;
    m_rowLayout = nullptr;
}

// Takes text that is already translated, unlike the row builders, which take a key.
QLabel* CommandOverlayFrame::addLabel(const QString& text)
{
    auto* label = new QLabel(text, m_row ? m_row.data() : m_formWidget);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 14px; background: transparent;"));
    add(label);
    return label;
}

QLabel* CommandOverlayFrame::addReadOnlyBox(const QString& text)
{
    auto* box = new QLabel(m_row ? m_row.data() : m_formWidget);
    box->setFixedSize(kControlWidth, 30);
    box->setContentsMargins(8, 0, 8, 0);
    box->setStyleSheet(QStringLiteral("QLabel { color: #ADB4BA; font-size: 14px; background: #272B34;"
                                      " border: 1px solid #5B5F69; border-radius: 2px; }"));
    // The text gets 260 - 20 = 240: margins of 8 and a border of 1 on each side use 18, and 2 are
    // left over. The tool tip holds the full text in case it is cut.
    box->setText(box->fontMetrics().elidedText(text, Qt::ElideRight, kControlWidth - 20));
    box->setToolTip(text);
    add(box);
    return box;
}

QLabel* CommandOverlayFrame::addReadOnlyRow(const QString& labelKey, const QString& objectName)
{
    beginRow();
    addLabel(i18n::LanguageText::translate(labelKey));
    // The box starts empty and the caller sets the text on the returned label; such text passes by
    // the eliding and tool tip of addReadOnlyBox().
    auto* box = addReadOnlyBox(QString());
    box->setObjectName(objectName);
    endRow();
    return box;
}

TextEditingController* CommandOverlayFrame::addTextRow(const QString& labelKey, const QString& text, int lines,
                                                       const QString& objectName,
                                                       std::function<void(const QString&)> onChanged)
{
    beginRow();
    addLabel(i18n::LanguageText::translate(labelKey));
    // Here the frame is the parent of the controller and focus node, whereas addTextField() works
    // with ones the caller supplies.
    auto* controller = new TextEditingController(text, this);
    addTextField(controller, new FocusNode(this), lines)->setObjectName(objectName);
    endRow();
    // Connected last, so that setting up the field with its starting text is not reported as a
    // change. `onChanged` is called unchecked and must not be empty.
    connect(controller, &TextEditingController::textChanged, this, std::move(onChanged));
    return controller;
}

CustomEditView* CommandOverlayFrame::addTextField(TextEditingController* controller, FocusNode* focus, int lines,
                                                  TextInputFilterList filters, int width, int height)
{
    // A height of 0 means one chosen by the line count: 30 for a single line, 80 for any other
    // number.
    if (height <= 0)
        height = lines == 1 ? 30 : 80;
    CustomEditViewSettings s;
    s.width = width;
    s.height = height;
    s.filters = std::move(filters);
    s.controller = controller;
    s.focusNode = focus;
    s.maxLines = lines;
    s.alignment = lines == 1 ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignTop);
    s.hint = i18n::LanguageText::translate(QStringLiteral("main_project_input"));
    auto* field = new CustomEditView(std::move(s), m_row ? m_row.data() : m_formWidget);
    field->setFixedSize(width, height);
    add(field);
    return field;
}

DropDownSelector* CommandOverlayFrame::addSelector()
{
    auto* selector = new DropDownSelector(m_row ? m_row.data() : m_formWidget);
    selector->setFixedSize(kControlWidth, 30);
    selector->setFontPixelSize(14);
    add(selector);
    return selector;
}

void CommandOverlayFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor dim = QColor::fromRgba(kDimColor);
    // Replaces the colour's own full alpha; without this the page beneath would be hidden, not
    // dimmed.
    dim.setAlphaF(kDimOpacity);
    p.fillRect(rect(), dim);
}

// The dim layer swallows what is meant for the page beneath.
void CommandOverlayFrame::mousePressEvent(QMouseEvent* event) { event->accept(); }
void CommandOverlayFrame::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void CommandOverlayFrame::wheelEvent(QWheelEvent* event) { event->accept(); }

void CommandOverlayFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the panel, so it is placed by hand at each resize. At a width of 1000 a
    // panel of 300 starts at x = 700; at a width of 250 it shrinks to 250 and starts at 0.
    const int w = qMin(m_options.panelWidth, width());
    m_panel->setGeometry(width() - w, 0, w, height());
}

} // namespace ui
