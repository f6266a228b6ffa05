/*
 * Lays out the colour palette window and connects its picker and buttons to the logic. A pick
 * travels from the picker's colorChanged to the logic's setColor, which updates the model and
 * notifies the listener here, and that sets the picker to the model's colour. The picker's
 * setColor emits nothing, so the round ends there.
 */
#include "ui/pages/color_palette/color_palette_view.h"

#include "core/i18n/language_text.h"
#include "ui/pages/color_palette/color_picker.h"
#include "ui/pages/side_window/side_window_widgets.h"
#include "ui/shared/widgets/side_window_header.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ui {

using i18n::LanguageText;

ColorPaletteView::ColorPaletteView(QWidget* parent) : SideWindowPage(parent)
{
    setObjectName(QStringLiteral("colorPaletteView"));
    m_logic = initState<ColorPaletteLogic>(ColorPaletteLogic::kTag, [] { return std::make_shared<ColorPaletteLogic>(); });
    // On failure the constructor stops here, with neither listener nor content set up.
    if (!openLogic(m_logic, &ColorPaletteLogic::cancel))
        return;
    listen(m_logic->value().colorViewId, [this] {
        // The picker is created only in buildContent, so it can be absent when an update arrives.
        if (m_picker && m_logic)
            m_picker->setColor(m_logic->value().color);
    });
    // Comes after the logic is opened, because buildContent takes the starting colours from the
    // model.
    rebuild();
}

void ColorPaletteView::buildContent(QWidget* content)
{
    // The handlers hold the logic weakly, so a button or picker does not keep it alive.
    std::weak_ptr<ColorPaletteLogic> weak = m_logic;
    const auto& t = theme();
    auto* column = framedColumn(content);

    SideWindowHeaderSettings header;
    header.height = ui(30);
    header.padding = ui(10);
    header.buttons.push_back({QStringLiteral("colorPaletteClose"), QStringLiteral("assets/images/icon_delete_small.png"),
                              QSize(ui(16), ui(16)), QSize(ui(20), ui(20)), [weak] {
                                  if (auto l = weak.lock())
                                      l->cancel();
                              }});
    column->addWidget(new SideWindowHeader(std::move(header), content));

    column->addSpacing(ui(20));
    auto* picker = new ColorPicker(unit(), content);
    m_picker = picker;
    if (m_logic) {
        picker->setColor(m_logic->value().color);
        // The original stays at the colour the window was opened with, so the preview can show it
        // below the current one.
        picker->setOriginal(m_logic->value().openedWith);
    }
    connect(picker, &ColorPicker::colorChanged, this, [weak](quint32 argb) {
        if (auto l = weak.lock())
            l->setColor(argb);
    });
    // Whatever the header, the gaps and the buttons leave, less a gap of 16 above the buttons.
    picker->fitHeight(height() - 2 * frameWidth() - ui(30 + 20 + 16 + 40 + 20));
    // The fixed parts above add up to 30 + 20 + 16 + 40 + 20 = 126 units. At one pixel per unit, a
    // height of 620 leaves 494 pixels less both frame edges; fitHeight shrinks the square, not the
    // sliders.
    column->addWidget(picker, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(ui(20));
    buttons->addStretch(1);
    const QSize size(ui(120), ui(40));
    auto* confirm = new SideWindowTextButton(LanguageText::translate(QStringLiteral("main_project_open_sure")),
                                            t.kvd27460EE(), t.ts14NWhite(), size, content);
    confirm->setObjectName(QStringLiteral("colorPaletteConfirm"));
    // Kept for primaryButton(), which offers Confirm to the base page.
    m_confirm = confirm;
    auto* cancel = new SideWindowTextButton(LanguageText::translate(QStringLiteral("main_project_open_cancel")),
                                           t.kvd2BorderWhite(), t.ts14NWhite(), size, content);
    cancel->setObjectName(QStringLiteral("colorPaletteCancel"));
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addSpacing(ui(20));
    connect(confirm, &QAbstractButton::clicked, this, [weak] {
        if (auto l = weak.lock())
            l->confirm();
    });
    connect(cancel, &QAbstractButton::clicked, this, [weak] {
        if (auto l = weak.lock())
            l->cancel();
    });
}

} // namespace ui
