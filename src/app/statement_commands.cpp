/*
 * Reads a bank statement and answers with its closing balance per day, the gaps between balances,
 * the reader's warnings and the accounts found. A file is measured, read into memory and opened
 * into a StatementContent, while text given directly is placed in one as it is. From there both
 * take the same way: readStatement, then statementBalances on its result, with accountOverview
 * working from the content itself.
 */
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/command_handlers.h"
#include "statements/statement_balances.h"

namespace saldovyn {

namespace {

namespace fs = std::filesystem;

// The bytes of a statement file the caller names, refused over the size no
// bank export comes near before anything is read.
Result<std::string> readStatementBytes(const std::string& given) {
    const fs::path path(given);
    std::error_code ec;
    // Follows symbolic links, so a link to a regular file is accepted. Folders, pipes and devices
    // are refused before the open, which could block on a pipe.
    const fs::file_status status = fs::status(path, ec);
    if (ec) return fail("Could not read the statement file " + given + ": " + ec.message());
    if (!fs::is_regular_file(status)) return fail("The statement path is not a file: " + given);
    // Shared by the check before reading and the one during it. The limit is shown in whole units
    // of 1024 * 1024 bytes, rounded down.
    const auto tooLarge = [&] {
        return fail("The statement file " + given + " is too large: files over " +
                    std::to_string(kMaxStatementFileBytes / (1024 * 1024)) + " MB are not read");
    };
    const auto size = fs::file_size(path, ec);
    if (ec) return fail("Could not read the statement file " + given + ": " + ec.message());
    if (size > static_cast<std::uintmax_t>(kMaxStatementFileBytes)) return tooLarge();
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("Could not open the statement file " + given);
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    // Read to the end: the file may have grown since it was measured.
    std::array<char, 65536> buffer{};
    // The last chunk is usually short: read then reports failure and only gcount tells that bytes
    // arrived. A file of 70000 bytes gives 65536, then a failed read with 4464, then one with 0
    // that ends the loop.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        bytes.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > static_cast<std::size_t>(kMaxStatementFileBytes)) return tooLarge();
    }
    // Reaching the end sets only eofbit and failbit. badbit means that reading itself broke off,
    // and a partial statement must not pass for a whole one.
    if (in.bad()) return fail("Could not read the statement file " + given);
    return bytes;
}

// The opening's own messages are the import dialog's, in Swedish.
std::string openingError(const std::string& message) {
    // Matched by the message text; one that is not known here is passed on unchanged behind an
    // English prefix.
    if (message == kStatementNotReadable) {
        return "The file is neither text nor a readable Excel workbook (.xlsx)";
    }
    if (message == kHtmlTableNotReadable) {
        return "The file looks like an HTML table (a bank's older .xls) but could not be read";
    }
    return "Could not open the statement: " + message;
}

// An exact amount both ways: kronor with at most two decimals, and öre.
void putAmount(json& out, const char* kronorKey, const char* oreKey, std::int64_t ore) {
    // For example 123456 öre gives 1234.56 kronor; the integer beside it spares callers who add
    // amounts up from floating-point rounding.
    out[kronorKey] = static_cast<double>(ore) / 100.0;
    out[oreKey] = ore;
}

}  // namespace

Result<json> cmd_read_statement_balances(const CommandContext&, const CommandArgs& args) {
    const auto& path = args.optional_text("path");
    const auto& text = args.optional_text("text");
    // Equal presence means both were given or neither was; exactly one is accepted.
    if (path.has_value() == text.has_value()) {
        return fail("Give the statement as either `path` or `text`");
    }
    StatementContent content;
    if (path) {
        auto bytes = readStatementBytes(*path);
        if (!bytes) return bytes.take_error();
        auto opened = openStatement(*bytes);
        if (!opened) return fail(openingError(opened.error()));
        content = std::move(*opened);
    } else {
        // Text skips openStatement, so the opening errors above concern files only.
        content.text = *text;
    }
    const StatementReading reading = readStatement(content);
    const StatementBalances balances = statementBalances(reading);

    json days = json::array();
    for (const DayBalance& day : balances.days) {
        json entry{{"date", day.date}};
        putAmount(entry, "amount", "ore", day.ore);
        days.push_back(std::move(entry));
    }
    json gaps = json::array();
    for (const BalanceGap& gap : balances.gaps) {
        json entry{{"from", gap.from}, {"to", gap.to}};
        putAmount(entry, "missing", "missing_ore", gap.missingOre);
        gaps.push_back(std::move(entry));
    }
    const AccountOverview overview = accountOverview(content);
    json accounts = json::array();
    for (const OverviewAccount& account : overview.accounts) {
        json entry{{"number", account.number}, {"name", account.name}};
        putAmount(entry, "amount", "ore", account.ore);
        accounts.push_back(std::move(entry));
    }
    const auto& account = args.optional_text("account");
    // What the reading left empty is answered as null, so a script need not treat "" as a bank or
    // a date.
    const auto orNull = [](const std::string& s) { return s.empty() ? json(nullptr) : json(s); };
    // The account argument is echoed as a label; it does not filter the days or the accounts.
    return json{{"account", account ? json(*account) : json(nullptr)},
                {"source", balanceSourceName(balances.source)},
                {"bank", orNull(reading.bank)},
                {"first_day", orNull(balances.firstDay)},
                {"last_day", orNull(balances.lastDay)},
                {"days", std::move(days)},
                {"gaps", std::move(gaps)},
                {"warnings", reading.result.errors},
                {"accounts", std::move(accounts)}};
}

}  // namespace saldovyn
