#pragma once

// For the store test programs only (they link Qt for the session's settings).

#include <QSettings>
#include <QString>
#include <string>

#include "client/BackendClient.h"
#include "client/Session.h"
#include "client/StoreContext.h"
#include "support/temp_home.h"

namespace saldovyn::test {

// The real backend in a fresh HOME behind a session, without widgets: what
// the document stores need.
struct StoreSession {
    TempHome home;
    QSettings settings{QString::fromStdString((home.path() / "settings.ini").string()),
                       QSettings::IniFormat};
    Session session{settings};
    InProcessClient client{home.config()};
    StoreContext ctx{client, session};
};

// Another program on the same profile (the other computer through a synced
// folder, a script): a session and a document cache of its own.
struct OtherWriter {
    OtherWriter(const TempHome& home, BackendClient& client, const std::string& user)
        : settings(QString::fromStdString((home.path() / "other-writer.ini").string()),
                   QSettings::IniFormat),
          ctx{client, session} {
        session.setCurrentUser(user);
    }
    QSettings settings;
    Session session{settings};
    StoreContext ctx;
};

}  // namespace saldovyn::test
