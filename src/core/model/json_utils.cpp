/*
 * Converts Json trees to text and back, with parse failures becoming an empty optional.
 */
#include "core/model/json_utils.h"

#include <QByteArray>

namespace model::json {

QString dump(const Json& j)
{
    // Indent -1 adds no line breaks; the default strict handler would throw on broken UTF-8.
    return QString::fromStdString(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<Json> parse(const QString& text)
{
    // With exceptions off (false), a syntax error yields a discarded value.
    Json j = Json::parse(text.toStdString(), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

std::optional<Json> parse(const QByteArray& utf8)
{
    Json j = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (j.is_discarded())
        return std::nullopt;
    return j;
}

} // namespace model::json
