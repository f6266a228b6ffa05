#pragma once
#include <simdjson.h>

#include <cstddef>
#include <memory>
#include <mutex>

namespace model::json {

// The parser of the last text of ordinary size, kept for the next read, whichever thread makes
// it: the recent list reads every project at start, and the one the user then opens is read by
// another worker. A kept parser's index has been written already; a new one's costs a page fault
// per 4 KiB as the text fills it. A parser of ordinary size is made for kKeptCapacity, so that
// any later text of ordinary size fits the kept one. One is kept, until a larger one takes its
// place (the larger when two reads end together); the memory of a parser for a text beyond the
// kept size is given back at once.
class ParserShelf {
public:
    static constexpr size_t kKeptCapacity = size_t(32) << 20;

    static ParserShelf& instance();

    // The kept parser when it holds a text of `length`, or none.
    std::unique_ptr<simdjson::ondemand::parser> take(size_t length);
    // Keeps the parser, or the larger of it and the one kept.
    void give(std::unique_ptr<simdjson::ondemand::parser> parser);

private:
    std::mutex m_mutex;
    std::unique_ptr<simdjson::ondemand::parser> m_kept;
};

} // namespace model::json
