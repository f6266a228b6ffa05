#pragma once
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace model {

// Source of the ids of new records (pages, widgets, interactions, devices, unique codes).
//
// Ids are pseudo-random integers in 1..2^31-1: a unique code is also stored as an interaction's
// integer target, and that range stays exact in every JSON reader and in a 32-bit int. An id is
// never handed out twice by one source, and never one the source was told is in use: reading a
// project marks every id it holds, so a fresh record cannot collide with what is already there.
class IdSource {
public:
    static constexpr qint64 kMaxId = 0x7FFFFFFF;

    // `random` yields raw numbers (folded into the range); by default the system generator.
    explicit IdSource(std::function<quint32()> random = {});

    // The source that new records use; one per process, shared by every window.
    static IdSource& shared();

    qint64 next();
    // Ids outside the range are ignored: they can never be handed out anyway.
    void markUsed(qint64 id);
    // A decimal text id (device id, unique code); anything that is no number is ignored.
    void markUsed(const QString& decimalId);
    // Many at once, under one lock (a large project holds a million).
    void markUsedAll(const std::vector<qint64>& ids);
    bool isUsed(qint64 id) const;

private:
    // The ids in use, in one open-addressed table of 32-bit slots (0: free), at most half full. A
    // project's read marks all its ids at once, and a set of one node per id would be a scattered
    // allocation per id and a walk over all of them at each growth.
    bool insert(quint32 id);
    void growFor(size_t count);

    std::function<quint32()> m_random;
    mutable std::mutex m_mutex;
    std::vector<quint32> m_slots;
    size_t m_count = 0;
};

// The next id of the shared source, and its decimal text form.
qint64 freshId();
QString freshIdText();

} // namespace model
