#pragma once

#include <QString>

namespace saldovyn {

// The outcome of checking a typed profile name; `error` is the Swedish reason.
struct NameCheck {
    bool valid = true;
    QString error;
};

// A typed profile name checked by the backend's rule (profiles/username.h)
// with the letters a–ö only, its refusal in Swedish. The backend checks the
// name again when it is used. Callers pass the typed text with white space
// removed at both ends.
NameCheck checkUserName(const QString& name);

}  // namespace saldovyn
