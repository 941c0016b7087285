#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "client/DocumentCache.h"

class QSettings;

namespace saldovyn {

// The open profile's name (persistent, key `currentUser`), its password
// (memory only; never written anywhere) and its documents as last read or
// written (memory only; dropped whenever the name or the password changes,
// and on signing out).
class Session {
public:
    explicit Session(QSettings& store);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The stored name, or "default" when nothing (or an empty text) is stored.
    std::string getCurrentUser() const;
    // The stored name as it is, empty when nothing is stored (for display).
    std::string storedUser() const;
    void setCurrentUser(const std::string& name);

    const std::optional<std::string>& getSessionPassword() const { return password_; }
    void setSessionPassword(std::optional<std::string> password);
    void clearSessionPassword();

    // While held, no document is written (client/StoreOps.h): the profile's
    // config.json changed elsewhere and may hold another password, which the
    // session's must not write over. Setting a password ends the hold.
    void holdWrites(bool held) { writesHeld_ = held; }
    bool writesHeld() const { return writesHeld_; }

    // The documents the stores keep between operations.
    DocumentCache& documents() { return documents_; }
    // Drops them (signing out).
    void forgetDocuments() { documents_.clear(); }

    // The persistent key-value store the name is kept in.
    QSettings& settings() const { return store_; }

    // The password as a command argument: a JSON string, or null when there is none.
    nlohmann::json passwordArg() const;

private:
    QSettings& store_;
    std::optional<std::string> password_;
    DocumentCache documents_;
    bool writesHeld_ = false;
};

}  // namespace saldovyn
