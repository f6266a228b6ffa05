#include "ui/pages/upload/upload_page_view.h"
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

UploadPageView::UploadPageView(std::function<void()> leave, QWidget* parent)
    : BaseViewState(parent), m_leave(std::move(leave))
{
    setObjectName(QStringLiteral("uploadPageView"));
    auto* layout = new QVBoxLayout(this);
    auto* back = new QPushButton(QStringLiteral("<"), this);
    back->setObjectName(QStringLiteral("uploadPageBack"));
    connect(back, &QPushButton::clicked, this, [this] {
        if (m_leave)
            m_leave();
    });
    layout->addWidget(back, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
}

} // namespace ui
