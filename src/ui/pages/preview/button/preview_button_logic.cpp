#include "ui/pages/preview/button/preview_button_logic.h"
#include "core/storage/storage_path.h"
#include <QImageReader>
#include <QPointer>
#include <QtConcurrent/QtConcurrent>
#include <qcoro/qcorofuture.h>

namespace ui {

namespace {
// Large pictures are decoded at most this big; the button draws them scaled anyway.
constexpr int kMaxSide = 2048;
}

void PreviewButtonLogic::setPressed(bool pressed)
{
    auto& m = value();
    if (m.pressed == pressed)
        return;
    m.pressed = pressed;
    update({m.viewId});
}

QCoro::Task<> PreviewButtonLogic::preloadImage(model::WidgetNodePtr node)
{
    if (!node || node->pressBackgroundImagePath.isEmpty())
        co_return;
    QPointer<PreviewButtonLogic> self(this);
    const QString file = storage::StoragePath::toFileSystem(node->pressBackgroundImagePath);
    // The future is its own statement: a temporary inside a co_await expression is not safe with
    // every compiler we build with.
    QFuture<QImage> decoding = QtConcurrent::run([file] {
        QImageReader reader(file);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide))
            reader.setScaledSize(size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio));
        return reader.read();
    });
    QImage image = co_await decoding;
    if (!self || self->isClosed() || image.isNull())
        co_return;
    self->value().pressImage = std::move(image);
    self->update({self->value().viewId});
}

} // namespace ui
