#pragma once
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <mutex>

namespace ui::painter {

// Decoded media of the canvas: each file decoded once and kept while there is room, whatever a
// page holds. Decoding is bounded per file (largest decoded size and an allocation limit), the
// whole cache by a byte budget with the least recently used images going first. The painters
// draw the decoded image scaled; nothing here depends on where it is drawn.
//
// Paths are the project's stored paths. A file's presence is checked when a path is first asked
// for (or asked to be refreshed), not at every paint. Any thread may ask: a page's picture is drawn
// away from the window's thread.
class ImageCache {
public:
    static constexpr qint64 kDefaultBudgetBytes = 128ll * 1024 * 1024;
    static constexpr int kDefaultMaxSide = 2048;
    static constexpr int kAllocationLimitMb = 256;

    explicit ImageCache(qint64 budgetBytes = kDefaultBudgetBytes, int maxSide = kDefaultMaxSide);

    // The decoded image; null when the path is empty, the file is missing or cannot be decoded.
    // `originalSize`, when given, gets the file's own size (the decoded one may be smaller).
    QImage image(const QString& storedPath, QSize* originalSize = nullptr);
    // Forgets what is known of the file so that the next look-up reads it again (an item calls
    // this when its path changes).
    void refresh(const QString& storedPath);

    qint64 bytes() const;
    qint64 budget() const { return m_budget; }
    int decodes() const;
    int size() const;
    void clear();

private:
    struct Entry {
        QImage image; // null: known to be missing or undecodable
        QSize original;
        qint64 cost = 0;
        std::uint64_t lastUse = 0;
    };
    QImage decode(const QString& storedPath, QSize& original) const;
    void evictFor(const QString& keep);

    mutable std::mutex m_lock;
    QHash<QString, Entry> m_entries;
    qint64 m_budget;
    int m_maxSide;
    qint64 m_bytes = 0;
    std::uint64_t m_clock = 0;
    int m_decodes = 0;
};

} // namespace ui::painter
