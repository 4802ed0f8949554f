/*
 * Keeps each text in a vector for order and in a hash set for lookup, so Add, Remove and Clear
 * change both together. The entries list serves only serialisation.
 */
#include "foundation/save/KeyContainer.h"

#include <algorithm>

KeyContainer::KeyContainer(const std::vector<std::string>& collection) {
    for (const std::string& key : collection) Add(key);
}

bool KeyContainer::Add(const std::string& key) {
    if (!_set.insert(key).second) return false;
    _members.push_back(key);
    return true;
}

bool KeyContainer::Remove(const std::string& key) {
    if (_set.erase(key) == 0) return false;
    // The set has just shown that the key is a member, so find cannot return end().
    _members.erase(std::find(_members.begin(), _members.end(), key));
    return true;
}

void KeyContainer::Clear() {
    _members.clear();
    _set.clear();
}

void KeyContainer::OnBeforeSerialize() {
    if (entries) entries->clear();
    if (_members.empty()) return;
    if (!entries) entries.emplace();
    entries->insert(entries->end(), _members.begin(), _members.end());
}

void KeyContainer::OnAfterDeserialize() {
    Clear();
    if (!entries) return;
    for (const std::string& key : *entries) Add(key);
}
