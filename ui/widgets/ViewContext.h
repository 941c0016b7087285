#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "client/BackendClient.h"
#include "client/Session.h"
#include "client/StoreContext.h"
#include "widgets/Dialogs.h"

namespace saldovyn {

// The views of the main layout, by their navigation keys.
enum class ViewKey { Overview, Transactions, Accounts, Import, Help, Settings };

// What every view is handed: the way to the backend, the session and the
// dialog seam, plus the root's operations that a view may call.
struct ViewContext {
    BackendClient& client;
    Session& session;
    Dialogs& dialogs;
    // Makes another view the current one (the overview's buttons use it).
    std::function<void(ViewKey)> navigate = [](ViewKey) {};
    // Reloads the profile names and shows the start page (settings).
    std::function<void()> signOut = [] {};
    // Reloads the whole interface: start page, no session password (settings).
    std::function<void()> reloadUi = [] {};
    // The statement file the application was asked to open (command line,
    // another start), taken once by the transactions view for its import.
    std::function<std::optional<QString>()> takeStatementFile = [] {
        return std::optional<QString>();
    };

    // Shows a batch the view has just kept (rememberBatch) in the window's
    // own undo bar, which takes back merges and record updates.
    std::function<void()> showWindowBatch = [] {};

    StoreContext store() const { return StoreContext{client, session}; }
};

}  // namespace saldovyn
