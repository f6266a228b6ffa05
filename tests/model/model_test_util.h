#pragma once
#include "core/i18n/language_state.h"
#include "core/model/json_utils.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace modeltest {

using Json = model::json::Json;

inline Json parse(const char* text)
{
    return Json::parse(text);
}

inline std::vector<std::string> keysOf(const Json& j)
{
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Texts are looked up in English while a test runs, so default names read "Page1", "Host1".
class EnglishTest : public ::testing::Test {
protected:
    EnglishTest() : m_scope(&m_state) { m_state.setLocaleCode(QStringLiteral("en_US")); }

private:
    i18n::LanguageState m_state;
    i18n::ScopedLanguage m_scope;
};

} // namespace modeltest
