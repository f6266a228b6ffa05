/*
 * Lends out at most one kept parser under a mutex; taking it empties the shelf, so a parser never
 * has two users.
 */
#include "core/model/json_parser_shelf.h"

namespace model::json {

ParserShelf& ParserShelf::instance()
{
    static ParserShelf shelf;
    return shelf;
}

std::unique_ptr<simdjson::ondemand::parser> ParserShelf::take(size_t length)
{
    const std::lock_guard lock(m_mutex);
    if (m_kept && m_kept->capacity() >= length)
        return std::move(m_kept);
    return nullptr;
}

void ParserShelf::give(std::unique_ptr<simdjson::ondemand::parser> parser)
{
    // An oversized parser is freed on return, as the argument owns it.
    if (!parser || parser->capacity() > kKeptCapacity)
        return;
    const std::lock_guard lock(m_mutex);
    if (!m_kept || m_kept->capacity() < parser->capacity())
        std::swap(m_kept, parser); // the smaller one goes with the argument, after the lock
}

} // namespace model::json
