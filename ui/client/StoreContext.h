#pragma once

#include "client/BackendClient.h"
#include "client/Session.h"

namespace saldovyn {

// What a document store needs for one operation: the way to the backend and
// the session whose profile name and password address the document, and
// which keeps the documents between operations.
struct StoreContext {
    BackendClient& client;
    Session& session;
};

}  // namespace saldovyn
