#pragma once
// Event<Args...>: a multicast callback list with the semantics of a C# delegate event. Handlers
// run in subscription order; a handler added during a raise first runs at the next raise; removing
// one during a raise is safe; a handler bound to a destroyed object is skipped; a handler that
// throws is logged and the others still run.
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <type_traits>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"

namespace Engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a free handler; the token removes it.
    int Add(Handler handler) {
        Entry& e = _entries.emplace_back();
        e.token = ++_nextToken;
        e.fn = std::move(handler);
        ++_live;
        return e.token;
    }

    // Adds obj->method, skipped once obj is destroyed; Remove(obj, method) finds it again.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    int Add(T* obj, M method) {
        Entry& e = _entries.emplace_back();
        e.token = ++_nextToken;
        e.target = obj;
        StoreKey(e, method);
        // Interfaces reach their object through a cross cast; plain classes have no liveness.
        if constexpr (std::is_polymorphic_v<T> || std::is_base_of_v<Object, T>)
            e.guard = Ref<Object>(detail::AsObject(obj));
        e.hasGuard = static_cast<bool>(e.guard);
        e.fn = [obj, method](Args... args) { (obj->*method)(args...); };
        ++_live;
        return e.token;
    }

    void Remove(int token) {
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it)
            if (!it->removed && it->token == token) {
                MarkRemoved(*it);
                return;
            }
    }

    // Removes the most recent subscription of obj->method, as C# "-=" does.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    void Remove(T* obj, M method) {
        Entry probe;
        StoreKey(probe, method);
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it)
            if (!it->removed && it->target == static_cast<const void*>(obj) && it->keySize == probe.keySize &&
                std::memcmp(it->key, probe.key, probe.keySize) == 0) {
                MarkRemoved(*it);
                return;
            }
    }

    void Clear() {
        for (auto& e : _entries)
            if (!e.removed) MarkRemoved(e);
    }

    // Raises the event. Handlers added meanwhile wait for the next raise.
    void Invoke(Args... args) {
        ++_raiseDepth;
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = _entries[i];
            if (e.removed) continue;
            if (e.hasGuard && !e.guard) continue;
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Debug::LogException(ex);
            }
        }
        if (--_raiseDepth == 0) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    // Number of handlers subscribed (removed ones excluded).
    int Count() const { return _live; }
    bool HasHandlers() const { return _live > 0; }
    explicit operator bool() const { return _live > 0; }

protected:
    struct Entry {
        int token = 0;
        Handler fn;
        const void* target = nullptr;
        Ref<Object> guard;
        bool hasGuard = false;
        unsigned char key[32] = {};
        size_t keySize = 0;
        bool removed = false;
    };

    template <class M>
    static void StoreKey(Entry& e, M method) {
        static_assert(sizeof(M) <= sizeof(e.key));
        std::memcpy(e.key, &method, sizeof(M));
        e.keySize = sizeof(M);
    }
    void MarkRemoved(Entry& e) {
        e.removed = true;
        --_live;
        if (_raiseDepth == 0) Compact();
    }
    void Compact() {
        // A deque keeps the entries of a raise in place while handlers add more.
        while (!_entries.empty() && _entries.front().removed) _entries.pop_front();
        bool any = false;
        for (auto& e : _entries) any |= e.removed;
        if (!any) return;
        std::deque<Entry> kept;
        for (auto& e : _entries)
            if (!e.removed) kept.push_back(std::move(e));
        _entries.swap(kept);
    }

    std::deque<Entry> _entries;
    int _nextToken = 0;
    int _raiseDepth = 0;
    int _live = 0;
};

// A replaceable callback: Set replaces every handler, Add adds one.
template <class... Args>
class Action : public Event<Args...> {
public:
    using Event<Args...>::Event;
    void Set(typename Event<Args...>::Handler handler) {
        this->Clear();
        if (handler) this->Add(std::move(handler));
    }
};

}  // namespace Engine
