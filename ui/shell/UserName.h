#pragma once

#include <QString>

namespace saldovyn {

// The outcome of checking a typed profile name; `error` is the Swedish reason.
struct NameCheck {
    bool valid = true;
    QString error;
};

// The interface's own check of a profile name (the backend checks again with
// its own, wider rules). Callers pass the typed text with white space removed
// at both ends.
NameCheck checkUserName(const QString& name);

}  // namespace saldovyn
