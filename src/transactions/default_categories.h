#pragma once

#include <array>
#include <string_view>

namespace saldovyn {

struct DefaultCategory {
    std::string_view id;
    std::string_view name;
    std::string_view type;
};

// The twelve categories every transaction document starts with, in their order.
// The demo writes them and the user interface's transaction store appends any
// that a document lacks.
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
