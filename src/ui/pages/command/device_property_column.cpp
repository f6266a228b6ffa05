/*
 * Lays out a fixed-width column with a header, a scrolling text label and a bar with the Edit
 * button. The constructor makes the widgets once and leaves the label empty; rebuild() fills it
 * from the logic and decides whether the bar shows. Nothing here listens to the logic, so the
 * owner has to call rebuild() after construction and whenever the selected device or its property
 * text changes.
 */
#include "ui/pages/command/device_property_column.h"
#include "core/i18n/language_text.h"
#include "ui/pages/command/command_logic.h"
#include "ui/pages/command/command_page_parts.h"
#include "ui/shared/style/focus_mark.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ui {

DevicePropertyColumn::DevicePropertyColumn(std::shared_ptr<CommandLogic> logic, QWidget* parent)
    : QWidget(parent), m_logic(std::move(logic))
{
    setObjectName(QStringLiteral("rightColumn"));
    setFixedWidth(300);
    cmdpage::fill(this, cmdpage::kSideColor);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(cmdpage::columnHeader(QStringLiteral("command_page_title_2_1"), nullptr, this));
    l->addWidget(cmdpage::hDivider(this));
    auto* scroll = cmdpage::scrollArea(this);
    scroll->setObjectName(QStringLiteral("devicePropertyScroll"));
    // A Tab stop, whose arrows scroll a long text: it wears the ring like any control.
    FocusMark::setWantsFocusMark(scroll);
    m_property = new QLabel;
    m_property->setObjectName(QStringLiteral("deviceProperty"));
    // Fixed to rich text, so the label does not guess the format from its content. Whatever is put
    // in must therefore be escaped, as rebuild() does.
    m_property->setTextFormat(Qt::RichText);
    m_property->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_property->setWordWrap(true);
    m_property->setContentsMargins(10, 10, 10, 10);
    m_property->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_property->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdpage::setScrollBody(scroll, m_property);
    l->addWidget(scroll, 1);

    // Divider and button sit in one widget, so rebuild() hides both with a single call.
    m_editBar = new QWidget(this);
    m_editBar->setFixedHeight(50);
    auto* eb = new QVBoxLayout(m_editBar);
    eb->setContentsMargins(0, 0, 0, 0);
    eb->setSpacing(0);
    eb->addWidget(cmdpage::hDivider(m_editBar));
    auto* er = new QHBoxLayout;
    er->setContentsMargins(10, 0, 10, 0);
    er->addStretch(1);
    auto* edit = new QPushButton(i18n::tr(QStringLiteral("command_page_title_7_1")), m_editBar);
    edit->setObjectName(QStringLiteral("editDeviceButton"));
    edit->setFixedSize(80, 30);
    edit->setAutoDefault(true); // Enter presses it, as Space does
    edit->setCursor(Qt::PointingHandCursor);
    edit->setStyleSheet(QStringLiteral("QPushButton { background: #7460EE; color: white; font-size: 14px; border: none;"
                                       " border-radius: 2px; padding: 0; }"));
    // The click carries no device; the logic is only told which overlay to open.
    connect(edit, &QPushButton::clicked, this, [this] { m_logic->openOverlay(CommandState::editDevice); });
    er->addWidget(edit);
    eb->addLayout(er, 1);
    l->addWidget(m_editBar);
}

void DevicePropertyColumn::rebuild()
{
    QStringList lines;
    // Each line is escaped before the breaks are joined in, so "a<b" and "c" become "a&lt;b<br>c":
    // the device's own text stays text and only the break is markup. Translation runs afterwards
    // on the joined string and so meets the escaped forms.
    for (const auto& line : m_logic->value().deviceProperty.split(QLatin1Char('\n')))
        lines << line.toHtmlEscaped();
    // Line height 2.5 times the 14 px font.
    m_property->setText(QStringLiteral("<div style=\"font-size:14px; line-height:250%;\">%1</div>")
                            .arg(i18n::LanguageText::translate(lines.join(QStringLiteral("<br>")))));
    // The pointer is null when there is no device; the bar is then hidden, as it is for a
    // combination.
    auto* device = m_logic->getDevice();
    m_editBar->setVisible(device && !device->isCombination());
}

} // namespace ui
