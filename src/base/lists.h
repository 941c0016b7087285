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

// Puts `item` in the place of `stored`, keeping the members of the stored
// thing that this code does not know (`extra`, a newer version's): a whole
// thing written by this version must not take them away.
template <class T>
void replaceKeepingExtra(T& stored, const T& item) {
    auto extra = std::move(stored.extra);
    stored = item;
    stored.extra = std::move(extra);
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

// Replaces the element with the item's id (replaceKeepingExtra), or appends
// the item.
template <class T>
void upsertKeepingExtra(std::vector<T>& list, const T& item) {
    if (T* stored = findById(list, item.id)) {
        replaceKeepingExtra(*stored, item);
    } else {
        list.push_back(item);
    }
}

}  // namespace saldovyn
