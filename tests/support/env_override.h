#pragma once
// Sets an environment variable for one scope (a null value unsets it) and puts back what was there.
#include <QByteArray>
#include <QtGlobal>

namespace qvtest {

class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    EnvOverride(const char* name, const QByteArray& value) : EnvOverride(name, value.constData()) {}
    ~EnvOverride()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace qvtest
