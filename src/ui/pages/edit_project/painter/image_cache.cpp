/*
 * Turns stored paths into decoded images and keeps them in a map guarded by one lock, so a
 * repeated look-up reads no file. In image(), a hit renews the entry's clock stamp, while a miss
 * decodes, adds the cost in bytes and then evicts the entries with the oldest stamps. A failed
 * decode is stored too, as a null image of cost zero, so that painting does not retry it until
 * refresh() or clear() drops it.
 */
#include "ui/pages/edit_project/painter/image_cache.h"

#include "core/storage/storage_path.h"

#include <QImageReader>

namespace ui::painter {

ImageCache::ImageCache(qint64 budgetBytes, int maxSide) : m_budget(budgetBytes), m_maxSide(maxSide) {}

QImage ImageCache::decode(const QString& storedPath, QSize& original) const
{
    QImageReader reader(storage::StoragePath::toFileSystem(storedPath));
    reader.setAllocationLimit(kAllocationLimitMb);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    original = size;
    // Set before reading so that the reader delivers the reduced image: with a limit of 2048, a
    // 4096 by 1024 file decodes to 2048 by 512, while `original` keeps 4096 by 1024.
    if (size.isValid() && (size.width() > m_maxSide || size.height() > m_maxSide))
        reader.setScaledSize(size.scaled(m_maxSide, m_maxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (!original.isValid())
        original = image.size();
    // The raster engine draws premultiplied pixels fastest.
    return image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   : image.convertToFormat(QImage::Format_RGB32);
}

QImage ImageCache::image(const QString& storedPath, QSize* originalSize)
{
    if (storedPath.isEmpty())
        return {};
    const std::lock_guard guard(m_lock);
    ++m_clock;
    auto it = m_entries.find(storedPath);
    if (it != m_entries.end()) {
        it->lastUse = m_clock;
        if (originalSize)
            *originalSize = it->original;
        return it->image;
    }
    Entry e;
    // The lock is held during decoding, so threads asking for the same new path decode it once and
    // the others wait.
    e.image = decode(storedPath, e.original);
    if (originalSize)
        *originalSize = e.original;
    ++m_decodes;
    e.cost = e.image.sizeInBytes();
    e.lastUse = m_clock;
    m_bytes += e.cost;
    m_entries.insert(storedPath, e);
    evictFor(storedPath);
    return e.image;
}

void ImageCache::refresh(const QString& storedPath)
{
    const std::lock_guard guard(m_lock);
    auto it = m_entries.find(storedPath);
    if (it == m_entries.end())
        return;
    m_bytes -= it->cost;
    m_entries.erase(it);
}

void ImageCache::evictFor(const QString& keep)
{
    // With a budget of 128 MiB, eight images of 2048 by 2048 at 4 bytes a pixel fit exactly; a
    // ninth brings the total to 144 MiB and one goes. A single image above the budget stays.
    while (m_bytes > m_budget && m_entries.size() > 1) {
        auto oldest = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            // The image just asked for must survive, and removing a zero-cost entry would free
            // nothing.
            if (it.key() == keep || it->cost == 0)
                continue;
            if (oldest == m_entries.end() || it->lastUse < oldest->lastUse)
                oldest = it;
        }
        if (oldest == m_entries.end())
            return;
        m_bytes -= oldest->cost;
        m_entries.erase(oldest);
    }
}

qint64 ImageCache::bytes() const
{
    const std::lock_guard guard(m_lock);
    return m_bytes;
}

int ImageCache::decodes() const
{
    const std::lock_guard guard(m_lock);
    return m_decodes;
}

int ImageCache::size() const
{
    const std::lock_guard guard(m_lock);
    return int(m_entries.size());
}

void ImageCache::clear()
{
    const std::lock_guard guard(m_lock);
    m_entries.clear();
    // The byte count must fall with the entries, or later insertions would evict too early. The
    // decode counter keeps running.
    m_bytes = 0;
}

} // namespace ui::painter
