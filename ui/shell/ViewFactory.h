#pragma once

#include <QWidget>

#include "widgets/ViewContext.h"

namespace saldovyn {

// Creates the view for `key` afresh; each view loads its own data when created.
// Its objectName is "view:<key>".
QWidget* createView(ViewKey key, const ViewContext& ctx);

// A view that shows only its heading, for views that are still to come.
class PlaceholderView : public QWidget {
public:
    PlaceholderView(const QString& heading, QWidget* parent = nullptr);
};

}  // namespace saldovyn
