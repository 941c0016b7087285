#pragma once

#include <QByteArray>

#include "finance/net_worth_statement.h"

namespace saldovyn {

// The statement as a PDF of A4 pages drawn with QPdfWriter: real, selectable
// text in embedded fonts, the curve drawn with QPainter. An account list too
// long for the first page flows on, each new page repeating the running head,
// the section's heading and its column headings.
QByteArray netWorthStatementPdf(const NetWorthStatement& statement);

}  // namespace saldovyn
