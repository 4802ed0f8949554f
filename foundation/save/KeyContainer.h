#pragma once
// A set of texts that serialises as a list, in insertion order.
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

class KeyContainer {
public:
    KeyContainer() = default;
    explicit KeyContainer(const std::vector<std::string>& collection);

    // False when already a member.
    bool Add(const std::string& key);
    bool Remove(const std::string& key);
    bool Contains(const std::string& key) const { return _set.count(key) != 0; }
    size_t Count() const { return _members.size(); }
    void Clear();
    const std::vector<std::string>& Members() const { return _members; }

    void OnBeforeSerialize();
    void OnAfterDeserialize();

    template <class V>
    void Reflect(V& v) {
        v("entries", entries);
    }

private:
    std::vector<std::string> _members;
    std::unordered_set<std::string> _set;
    // Absent until a save with members needs it.
    std::optional<std::vector<std::string>> entries;
};
