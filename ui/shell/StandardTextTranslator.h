#pragma once

#include <QTranslator>

namespace saldovyn {

// Swedish for the texts of Qt's standard buttons. The Swedish catalogue that
// ships with Qt on Debian predates the context these texts live in, so message
// boxes would otherwise say "Cancel". Installed before Qt's own catalogue, it
// only answers what that one leaves untranslated.
class StandardTextTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};

}  // namespace saldovyn
