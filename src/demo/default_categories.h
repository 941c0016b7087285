#pragma once

#include <array>
#include <string_view>

namespace saldovyn {

struct DefaultCategory {
    std::string_view id;
    std::string_view name;
    std::string_view type;
};

// The twelve categories every transaction document starts with, as the demo
// writes them. The user interface's transaction store has its own table of the
// same categories; keep the two in step.
inline constexpr std::array<DefaultCategory, 12> kDefaultCategories{{
    {"cat-lon", "Lön", "income"},
    {"cat-bidrag", "Bidrag", "income"},
    {"cat-aterbetalning", "Återbetalning", "income"},
    {"cat-ranta", "Ränta", "income"},
    {"cat-ovrigt-income", "Övrigt", "income"},
    {"cat-boende", "Boende", "expense"},
    {"cat-mat", "Mat", "expense"},
    {"cat-transport", "Transport", "expense"},
    {"cat-noje", "Nöje", "expense"},
    {"cat-klader", "Kläder", "expense"},
    {"cat-halsa", "Hälsa", "expense"},
    {"cat-ovrigt-expense", "Övrigt", "expense"},
}};

}  // namespace saldovyn
