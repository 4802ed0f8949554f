#pragma once
// AssetRef<T>: a reference to a data asset or template by content path, resolved on first use.
#include <string>

#include "engine/content/Assets.h"
#include "engine/core/Ref.h"

namespace Engine {

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : _path(std::move(path)) {}

    const std::string& path() const { return _path; }
    bool empty() const { return _path.empty(); }
    // The asset, loaded on first use; null when the path is empty or cannot be loaded.
    T* get() const {
        if (_path.empty()) return nullptr;
        if (T* t = _cached.get()) return t;
        if (_tried && !_cached.IsDestroyed()) return nullptr;
        _tried = true;
        _cached = Ref<T>(Assets::Load<T>(_path));
        return _cached.get();
    }
    T* operator->() const {
        T* t = get();
        if (!t) throw NullReferenceException("Asset not found: " + _path);
        return t;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const AssetRef& o) const { return _path == o._path; }

private:
    std::string _path;
    mutable Ref<T> _cached;
    mutable bool _tried = false;
};

}  // namespace Engine
