#include "ui/shared/widgets/custom_edit_view.h"
#include "ui/shared/widgets/thin_scroll_bar.h"
#include "platform/trace_log.h"
#include "ui/shared/widgets/asset_image.h"
#include "ui/shared/widgets/editing_screen_hooks.h"
#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {

// The hint of a single-line field, drawn in the hint style. Where the box is too narrow for the
// hint at its size (a translation longer than the field was made for), the hint takes the
// largest pixel size down to 10 at which it fits, and is cut with an ellipsis only below that.
class HintLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    void setHint(const QString& hint, const TextStyle& style)
    {
        m_hint = hint;
        m_style = style;
        update();
    }
    const QString& hint() const { return m_hint; }
    // The font the hint is drawn in at the field's present width.
    QFont hintFont() const
    {
        QFont f = m_style.font(font());
        for (int px = f.pixelSize(); px > kSmallestHint; --px) {
            f.setPixelSize(px);
            if (fits(f))
                return f;
        }
        f.setPixelSize(std::min(f.pixelSize(), kSmallestHint));
        return f;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        if (m_hint.isEmpty() || !text().isEmpty())
            return;
        QPainter p(this);
        const QFont f = hintFont();
        p.setFont(f);
        p.setPen(m_style.color);
        const QRect r = hintRect();
        p.drawText(r, int((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                   fits(f) ? m_hint : QFontMetrics(f).elidedText(m_hint, Qt::ElideRight, r.width()));
    }

private:
    static constexpr int kSmallestHint = 10;
    // Measured as drawn, fractions of a pixel included.
    bool fits(const QFont& f) const { return QFontMetricsF(f).horizontalAdvance(m_hint) <= hintRect().width(); }
    // Where the line edit draws its own text: inside its text margins and its small inner margin.
    QRect hintRect() const { return contentsRect().marginsRemoved(textMargins()).adjusted(2, 0, -2, 0); }

    QString m_hint;
    TextStyle m_style;
};

} // namespace

CustomEditViewLogic::CustomEditViewLogic(CustomEditViewModel& model, std::function<void(const QString&)> onCommit,
                                         QWidget* context, QObject* parent)
    : QObject(parent), m_model(model), m_onCommit(std::move(onCommit)), m_context(context)
{
}

void CustomEditViewLogic::focusChanged()
{
    const bool focused = m_model.focusNode && m_model.focusNode->hasFocus();
    if (EditingScreenHooks* editing = EditingScreenHooks::find(m_context))
        editing->setTextInputFocused(focused);
    if (focused) {
        QTimer::singleShot(kCaretDelayMs, this, [controller = m_model.controller] {
            if (controller)
                controller->setCursor(int(controller->text().size()));
        });
    } else if (m_model.lastFocus && m_onCommit) {
        m_onCommit(m_model.controller ? m_model.controller->text() : QString());
    }
    m_model.lastFocus = focused;
}

CustomEditView::CustomEditView(CustomEditViewSettings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings))
{
    m_model.label = m_settings.label;
    m_model.iconPath = m_settings.iconPath;
    m_model.controller = m_settings.controller;
    m_model.focusNode = m_settings.focusNode;
    if (!m_model.focusNode)
        m_model.focusNode = m_ownFocus = new FocusNode(this);
    m_ownController = new TextEditingController(m_model.controller ? m_model.controller->text() : QString(), this);
    m_logic = new CustomEditViewLogic(m_model, m_settings.onCommit, this, this);

    auto* row = new QHBoxLayout(this);
    const int side = qRound(5 * m_settings.widthUnit);
    row->setContentsMargins(side, 0, side, 0);
    row->setSpacing(0);
    if (!m_model.iconPath.isEmpty()) {
        const int iconSide = qRound(16 * m_settings.widthUnit);
        m_icon = assetImageLabel(m_model.iconPath, QSize(iconSide, iconSide), this);
        m_icon->setObjectName(QStringLiteral("editIcon"));
        row->addWidget(m_icon);
    }
    if (!m_model.label.isEmpty()) {
        m_label = new QLabel(m_model.label, this);
        m_label->setObjectName(QStringLiteral("editLabel"));
        row->addWidget(m_label);
    }
    if (m_icon || m_label)
        row->addSpacing(side);
    buildInput();
    row->addWidget(input(), 1);

    connect(m_model.focusNode, &FocusNode::focusChanged, m_logic, [this](bool focused) {
        watchOutsidePresses(focused);
        // Left, the line shows its text from the start; taken again, the caret where the holder
        // keeps it, which is where typing goes.
        const TextEditingController* holder = m_model.controller ? m_model.controller.data() : m_ownController;
        moveLineCaret(focused ? holder->cursor() : 0);
        m_logic->focusChanged();
    });
    if (m_model.controller) {
        connect(m_model.controller, &TextEditingController::textChanged, this, &CustomEditView::pullFromController);
        connect(m_model.controller, &TextEditingController::cursorChanged, this, &CustomEditView::pullFromController);
    }
    applyLook();
    pullFromController();
}

CustomEditView::~CustomEditView()
{
    // A field going away commits nothing: the focus moves of its teardown are no edits.
    m_logic->setOnCommit({});
    watchOutsidePresses(false);
    // The caller's focus node and controller outlive the field: leave them attached to nothing.
    if (m_model.focusNode) {
        m_model.focusNode->disconnect(m_logic);
        if (m_model.focusNode->widget() == input())
            m_model.focusNode->attach(nullptr);
    }
    if (m_model.controller)
        m_model.controller->disconnect(this);
}

QWidget* CustomEditView::input() const
{
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_multi);
}

void CustomEditView::buildInput()
{
    if (m_settings.maxLines.value_or(0) == 1) {
        m_line = new HintLineEdit(this);
        m_line->setFrame(false);
        m_line->setTextMargins(0, 0, 0, 0);
        if (!m_settings.filters.empty())
            m_line->setValidator(new TextInputFilterValidator(m_line, m_settings.filters));
        connect(m_line, &QLineEdit::textChanged, this, &CustomEditView::pushToController);
        connect(m_line, &QLineEdit::cursorPositionChanged, this, &CustomEditView::pushToController);
    } else {
        m_multi = new QPlainTextEdit(this);
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->document()->setDocumentMargin(0);
        m_multi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab goes on to the next control, as in every form: a TAB in a name, a remark or a
        // command's content would be stored and sent to the host with it.
        m_multi->setTabChangesFocus(true);
        applyThinScrollBars(m_multi);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            if (m_syncing)
                return;
            if (!m_settings.filters.empty()) {
                const QString proposed = m_multi->toPlainText();
                const TextEditValue kept = applyFilters(m_settings.filters, {m_ownController->text(), -1},
                                                        {proposed, m_multi->textCursor().position()});
                if (kept.text != proposed) {
                    m_syncing = true;
                    m_multi->setPlainText(kept.text);
                    QTextCursor c = m_multi->textCursor();
                    c.setPosition(kept.cursor >= 0 ? std::min<int>(kept.cursor, kept.text.size()) : int(kept.text.size()));
                    m_multi->setTextCursor(c);
                    m_syncing = false;
                }
            }
            pushToController();
        });
        connect(m_multi, &QPlainTextEdit::cursorPositionChanged, this, &CustomEditView::pushToController);
    }
    input()->installEventFilter(this);
    m_model.focusNode->attach(input());
}

void CustomEditView::setSettings(CustomEditViewSettings settings)
{
    settings.label = m_model.label;
    settings.iconPath = m_model.iconPath;
    settings.controller = m_model.controller;
    settings.focusNode = m_model.focusNode;
    settings.maxLines = m_settings.maxLines; // the kind of input is fixed with the first build
    if (m_line && settings.filters != m_settings.filters) {
        delete m_line->validator();
        m_line->setValidator(settings.filters.empty() ? nullptr : new TextInputFilterValidator(m_line, settings.filters));
    }
    m_settings = std::move(settings);
    m_logic->setOnCommit(m_settings.onCommit);
    applyLook();
}

void CustomEditView::applyLook()
{
    const GlobalThemeMixin theme([u = m_settings.widthUnit] { return ThemeScale{u, u}; });
    const bool enabled = m_settings.enabled;
    const TextStyle textStyle = m_settings.textStyle.value_or(enabled ? theme.ts14NWhite() : theme.ts14NADB4BA());
    const TextStyle hintStyle = m_settings.hintStyle.value_or(theme.ts14NADB4BA());
    if (m_label)
        theme.ts14NADB4BA().applyTo(m_label);

    QWidget* in = input();
    textStyle.applyTo(in);
    QPalette p = in->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::PlaceholderText, hintStyle.color);
    p.setColor(QPalette::Highlight, QColor::fromRgba(0xCC7460EE));
    p.setColor(QPalette::HighlightedText, Qt::white);
    in->setPalette(p);
    in->setAutoFillBackground(false);
    in->setEnabled(enabled);
    // The whole box takes the press (mousePressEvent) and shows the text cursor.
    setCursor(enabled ? Qt::IBeamCursor : Qt::ArrowCursor);
    if (m_line) {
        m_line->setAlignment(m_settings.alignment);
        static_cast<HintLineEdit*>(m_line)->setHint(m_settings.hint, hintStyle);
    } else {
        m_multi->setPlaceholderText(m_settings.hint);
        m_multi->viewport()->setAutoFillBackground(false);
        QTextOption opt = m_multi->document()->defaultTextOption();
        opt.setAlignment(m_settings.alignment & Qt::AlignHorizontal_Mask);
        m_multi->document()->setDefaultTextOption(opt);
    }
    if (m_settings.width > 0)
        setFixedWidth(qRound(m_settings.width));
    if (m_settings.height > 0)
        setFixedHeight(qRound(m_settings.height));
    update();
}

QFont CustomEditView::hintFont() const
{
    return m_line ? static_cast<const HintLineEdit*>(m_line)->hintFont() : input()->font();
}

void CustomEditView::pullFromController()
{
    if (m_syncing || !m_model.controller)
        return;
    const QString text = m_model.controller->text();
    const int cursor = m_model.controller->cursor();
    m_syncing = true;
    m_ownController->setText(text, cursor);
    if (m_line) {
        auto* filter = qobject_cast<TextInputFilterValidator*>(const_cast<QValidator*>(m_line->validator()));
        if (filter)
            filter->setPassThrough(true);
        if (m_line->text() != text)
            m_line->setText(text);
        // A field that is not being edited shows its text from the start (a long name is read
        // from its first word); the caret's place matters only while it has the keyboard.
        m_line->setCursorPosition(m_model.focusNode && m_model.focusNode->hasFocus() ? cursor : 0);
        if (filter)
            filter->setPassThrough(false);
    } else {
        if (m_multi->toPlainText() != text)
            m_multi->setPlainText(text);
        QTextCursor c = m_multi->textCursor();
        c.setPosition(std::min<int>(cursor, text.size()));
        m_multi->setTextCursor(c);
    }
    m_syncing = false;
}

void CustomEditView::moveLineCaret(int position)
{
    // Only the line's view moves: the holder keeps its caret.
    if (!m_line)
        return;
    const bool syncing = m_syncing;
    m_syncing = true;
    m_line->setCursorPosition(position);
    m_syncing = syncing;
}

void CustomEditView::pushToController()
{
    if (m_syncing)
        return;
    const QString text = m_line ? m_line->text() : m_multi->toPlainText();
    const int cursor = m_line ? m_line->cursorPosition() : m_multi->textCursor().position();
    m_syncing = true;
    m_ownController->setText(text, cursor);
    if (m_model.controller)
        m_model.controller->setText(text, cursor);
    m_syncing = false;
}

void CustomEditView::endEditing()
{
    QPointer<CustomEditView> self(this);
    if (m_model.focusNode)
        m_model.focusNode->unfocus(); // commits
    if (!self)
        return;
    if (EditingScreenHooks* editing = EditingScreenHooks::find(this))
        editing->focusCanvas();
}

void CustomEditView::takeFocus()
{
    if (!m_model.focusNode)
        return;
    m_model.focusNode->requestFocus();
    if (m_line) {
        m_line->end(false);
    } else {
        QTextCursor c = m_multi->textCursor();
        c.movePosition(QTextCursor::End);
        m_multi->setTextCursor(c);
    }
}

CustomEditView* CustomEditView::firstIn(const QWidget* area)
{
    if (!area)
        return nullptr;
    // The area's own place in its window's chain of Tab stops, whatever it is, starts the walk.
    auto* start = const_cast<QWidget*>(area);
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        auto* field = qobject_cast<CustomEditView*>(w->parentWidget());
        if (field && field->input() == w && area->isAncestorOf(field) && field->m_settings.enabled
            && w->isVisibleTo(area->window()) && w->isEnabled())
            return field;
    }
    return nullptr;
}

// The box is drawn round more than its input (the inner spacing, the label, the icon, and the
// height beyond the input's line): a press anywhere inside the drawn box is a press on the field,
// the caret going to the place nearest the press.
void CustomEditView::mousePressEvent(QMouseEvent* event)
{
    QWidget* in = input();
    if (event->button() != Qt::LeftButton || !m_settings.enabled || !in->isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    const QPoint at = in->mapFrom(this, event->position().toPoint());
    const QPoint inside(std::clamp(at.x(), 0, std::max(0, in->width() - 1)),
                        std::clamp(at.y(), 0, std::max(0, in->height() - 1)));
    in->setFocus(Qt::MouseFocusReason);
    if (m_line) {
        m_line->setCursorPosition(m_line->cursorPositionAt(inside));
    } else {
        const QPoint onPage = m_multi->viewport()->mapFrom(m_multi, inside);
        m_multi->setTextCursor(m_multi->cursorForPosition(onPage));
    }
}

void CustomEditView::watchOutsidePresses(bool on)
{
    if (on == m_watchingPresses)
        return;
    m_watchingPresses = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool CustomEditView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == input() && event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // "done": Enter ends the editing, also in a field of several lines.
            qCDebug(qvTrace).noquote() << "onEditingComplete";
            endEditing();
            return true;
        }
        // Tab and Shift+Tab move on (above); with Ctrl or Alt a field of several lines would
        // take the TAB as text.
        if (m_multi && (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            && (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return true;
    }
    if (m_watchingPresses && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        // Only the press's own receiver (the filter sees each widget it propagates through).
        if (target->window() == window() && target != this && !isAncestorOf(target)) {
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            if (!rect().contains(mapFromGlobal(global)))
                endEditing();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CustomEditView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The first field shown takes the focus when nothing else in the window holds it.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && m_settings.enabled && m_settings.autoFocus && !window()->focusWidget() && m_model.focusNode)
            m_model.focusNode->requestFocus();
    });
}

void CustomEditView::paintEvent(QPaintEvent*)
{
    const GlobalThemeMixin theme([u = m_settings.widthUnit] { return ThemeScale{u, u}; });
    const BoxDecoration box = m_settings.decoration.value_or(m_settings.enabled ? theme.kvd2Border5B5F69() : theme.kvd6C757D());
    QPainter p(this);
    box.paint(p, QRectF(rect()));
}

} // namespace ui
