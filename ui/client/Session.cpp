/*
 * Keeps the profile name in QSettings and the password and documents in memory; a change of name
 * or password drops the documents first, so none outlives the profile or password it was read
 * with.
 */
#include "client/Session.h"

#include <QSettings>

#include "crypto/secure_wipe.h"

namespace saldovyn {

namespace {
constexpr auto kCurrentUserKey = "currentUser";

void wipe(std::optional<std::string>& secret) {
    if (secret) {
        // Must come before the reset: once the string is destroyed, its bytes can no longer be
        // reached.
        saldovyn::wipe(*secret);
        secret.reset();
    }
}
}  // namespace

Session::Session(QSettings& store) : store_(store) {}

Session::~Session() { wipe(password_); }

std::string Session::storedUser() const {
    return store_.value(kCurrentUserKey).toString().toStdString();
}

std::string Session::getCurrentUser() const {
    std::string name = storedUser();
    return name.empty() ? "default" : name;
}

void Session::setCurrentUser(const std::string& name) {
    forgetDocuments();
    store_.setValue(kCurrentUserKey, QString::fromStdString(name));
    store_.sync();
}

void Session::setSessionPassword(std::optional<std::string> password) {
    forgetDocuments();
    writesHeld_ = false;
    // The old password is wiped first, since the assignment alone would not clear its bytes.
    wipe(password_);
    password_ = std::move(password);
}

void Session::clearSessionPassword() {
    forgetDocuments();
    wipe(password_);
}

nlohmann::json Session::passwordArg() const {
    return password_ ? nlohmann::json(*password_) : nlohmann::json(nullptr);
}

}  // namespace saldovyn
