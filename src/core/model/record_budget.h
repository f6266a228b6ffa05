#pragma once
// How many records of each kind one read of a project's JSON may build. A file well within the
// size limit can name far more records than memory holds (ten million empty elements fit in 30 MB
// and take some 5 GB once built), and a read that runs out of memory ends the program. The caps lie
// far above the largest real sites, which hold tens of thousands of elements or commands, and
// above the page of a million widgets that the benchmarks save and open.
#include "core/model/record_fields.h"

#include <array>
#include <cstddef>

namespace model::json {

struct RecordCaps {
    // Elements and interactions (a trigger and an action for each of a million elements), then
    // hosts, devices and commands.
    static constexpr size_t kElements = 2'000'000;
    static constexpr size_t kInteractions = 2'000'000;
    static constexpr size_t kLibraryRecords = 1'000'000;
    // By kind, in the order of fields::Counted.
    std::array<size_t, fields::kCountedKinds> most{kElements, kInteractions, kLibraryRecords, kLibraryRecords,
                                                   kLibraryRecords};

    // The same cap for every kind.
    static constexpr RecordCaps all(size_t n) { return RecordCaps{{n, n, n, n, n}}; }
};

// The records of each kind that one read has built, against its caps.
class RecordBudget {
public:
    explicit RecordBudget(const RecordCaps& caps = RecordCaps()) : m_caps(caps) {}

    // One more record of the kind; false once the kind has more than its cap.
    bool take(fields::Counted kind)
    {
        const auto i = static_cast<size_t>(kind);
        return ++m_built[i] <= m_caps.most[i];
    }

private:
    RecordCaps m_caps;
    std::array<size_t, fields::kCountedKinds> m_built{};
};

} // namespace model::json
