#pragma once
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace framework {

// A key per C++ type that needs no complete type and no RTTI: the address of a per-type variable.
using TypeKey = const void*;
namespace detail {
template <class T>
inline const char typeKeyAnchor = 0;
}
template <class T>
TypeKey typeKeyOf()
{
    return &detail::typeKeyAnchor<std::remove_cv_t<T>>;
}

// A window's registry of shared objects by type and tag.
//
// Registering under a type and tag that are already taken keeps the first object and hands it
// back; the newcomer is dropped unstarted. Objects are held by shared_ptr so whoever still uses
// one (a view that got the shared logic) keeps it alive after its registration is removed.
class Registry {
public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    ~Registry();

    // `onClose` runs when the registration is removed (not when the registry is destroyed with
    // the window: then every remaining close step runs, newest first).
    template <class T>
    std::pair<std::shared_ptr<T>, bool> put(const QString& tag, std::shared_ptr<T> object,
                                            std::function<void()> onClose = {})
    {
        auto [obj, inserted] = putRaw(typeKeyOf<T>(), tag, std::static_pointer_cast<void>(object),
                                      std::move(onClose));
        return {std::static_pointer_cast<T>(obj), inserted};
    }

    template <class T>
    std::shared_ptr<T> find(const QString& tag) const
    {
        return std::static_pointer_cast<T>(findRaw(typeKeyOf<T>(), tag));
    }

    // Removes the registration, running its close step. With `onlyIf` set, only when that very
    // object is the one registered (a later registration under the same key stays).
    template <class T>
    bool remove(const QString& tag, const std::shared_ptr<T>& onlyIf = nullptr)
    {
        return removeRaw(typeKeyOf<T>(), tag, std::static_pointer_cast<void>(onlyIf));
    }

    std::pair<std::shared_ptr<void>, bool> putRaw(TypeKey type, const QString& tag, std::shared_ptr<void> object,
                                                  std::function<void()> onClose);
    std::shared_ptr<void> findRaw(TypeKey type, const QString& tag) const;
    bool removeRaw(TypeKey type, const QString& tag, const std::shared_ptr<void>& onlyIf);
    int size() const { return int(m_entries.size()); }
    // Removes every registration, running the close steps newest first (a window going away).
    void clear();

private:
    struct Entry {
        std::shared_ptr<void> object;
        std::function<void()> onClose;
        quint64 order = 0;
    };
    std::map<std::pair<TypeKey, QString>, Entry> m_entries;
    quint64 m_order = 0;
};

} // namespace framework
