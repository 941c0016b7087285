#pragma once

#include <QWidget>
#include <span>

#include "widgets/ViewContext.h"

namespace saldovyn {

// One row per view of the main layout; the sidebar and the factory read this
// table and nothing else. A new view is one row here.
struct ViewEntry {
    ViewKey key;
    const char* name;   // navigation name: objectNames "nav:<name>" and "view:<name>"
    const char* title;  // the sidebar label
    const char* icon;   // the sidebar's emoji; null for a view without a sidebar button
    // Builds the view.
    QWidget* (*create)(const ViewContext& ctx);
};

// In sidebar order.
std::span<const ViewEntry> viewTable();
const ViewEntry& viewEntry(ViewKey key);

// The navigation key's text form, as in "nav:settings".
QString viewKeyName(ViewKey key);

// Creates the view for `key` afresh; each view loads its own data when created.
// Its objectName is "view:<key>".
QWidget* createView(ViewKey key, const ViewContext& ctx);

}  // namespace saldovyn
