#pragma once

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace saldovyn {

// The demo's pseudo-random rule: fixed seeds give the same amounts on every run.
std::uint64_t demo_random(std::uint64_t seed);

// The demo finance document (bare, without version envelope): four accounts
// and eighteen monthly records ending in today's month, newest first.
nlohmann::json generate_balances(std::chrono::year_month_day today);

// The demo transaction document (bare): the default categories and seventeen
// months of transactions on the salary account, none dated after today,
// newest first.
nlohmann::json generate_transactions(std::chrono::year_month_day today);

// The text both demo files are written in: the stored form of JsonTextWriter
// (text/json_text.h), members in byte order of their keys.
std::string demo_document_text(const nlohmann::json& document);

}  // namespace saldovyn
