#pragma once

// The list edits every document repeats: the upsert by a key and the lookup by id.

#include <algorithm>
#include <string>
#include <vector>

namespace saldovyn {

// Replaces the first element whose key (`key(element)`) equals the item's, or
// appends the item; true when one was replaced.
template <class T, class Key>
bool upsertBy(std::vector<T>& list, const T& item, Key key) {
    const auto wanted = key(item);
    auto it = std::find_if(list.begin(), list.end(), [&](const T& e) { return key(e) == wanted; });
    if (it == list.end()) {
        list.push_back(item);
        return false;
    }
    *it = item;
    return true;
}

// The key of the documents' upserts.
template <class T>
const std::string& byId(const T& element) {
    return element.id;
}

// The element with that id, or null.
template <class T>
T* findById(std::vector<T>& list, const std::string& id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const T& e) { return e.id == id; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace saldovyn
