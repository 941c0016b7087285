/*
 * Builds the help and usage texts and sorts the command line into a start mode before anything
 * else runs. The list of commands comes from command_table(), so a command added there shows up in
 * the help with its arguments, while the prose around it is fixed text. parse_invocation walks the
 * options and asks the table of Qt options which ones to leave alone and which are followed by a
 * value. It changes nothing in argv, so the window shell sees the command line as it was given.
 */
#include "app/usage.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/commands.h"

namespace saldovyn {

namespace {

// Shared by the short and the long text, so that both describe the same ways to start.
constexpr const char* kUsageLines =
    "Användning / Usage:\n"
    "  saldovyn                           öppnar fönstret / opens the window\n"
    "  saldovyn <fil>                     importerar ett kontoutdrag (.csv, .xlsx); körs\n"
    "                                     Saldovyn redan tar det fönstret över filen\n"
    "                                     imports a bank statement; a running window\n"
    "                                     takes the file over\n"
    "  saldovyn call <kommando> [json|-]  kör ett kommando och skriver svaret som JSON;\n"
    "                                     \"-\" läser argumenten från standard in\n"
    "                                     runs one command and prints its answer as JSON;\n"
    "                                     \"-\" reads the arguments from standard input\n"
    "  saldovyn --version                 visar versionen / prints the version\n"
    "  saldovyn --help                    visar den här hjälpen / prints this help\n";

// A required key stands bare, an optional one in brackets and a boolean with its values, as in
// userName, [password] and enabled=true|false.
std::string describe_arg(const ArgSpec& arg) {
    switch (arg.type) {
        case ArgType::Text:
            return arg.key;
        case ArgType::OptionalText:
        case ArgType::OptionalObject:
            return std::string("[") + arg.key + "]";
        case ArgType::Boolean:
            return std::string(arg.key) + "=true|false";
    }
    // Reached only for a type that none of the cases names.
    return arg.key;
}

// takes_value decides whether parse_invocation skips the next word; a wrong value here would have
// it judge an option's value as an option, or miss a real one.
struct QtOption {
    const char* name;
    bool takes_value;
};

// The options QApplication reads itself; they reach it unchanged.
constexpr std::array kQtOptions{
    QtOption{"platform", true},
    QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},
    QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true},
    QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},
    QtOption{"reverse", false},
    QtOption{"session", true},
    QtOption{"style", true},
    QtOption{"stylesheet", true},
    QtOption{"display", true},
    QtOption{"name", true},
    QtOption{"widgetcount", false},
};

// `arg` without its dashes and without an attached "=value".
const QtOption* find_qt_option(std::string_view arg) {
    // The caller has ruled out "--" and anything shorter than two characters, so there is a name
    // left to look up. Both -style and --style=fusion end as "style"; without "=" find gives npos
    // and substr keeps the whole word.
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    arg = arg.substr(0, arg.find('='));
    const auto it =
        std::ranges::find_if(kQtOptions, [&](const QtOption& o) { return arg == o.name; });
    return it == kQtOptions.end() ? nullptr : &*it;
}

}  // namespace

std::string usage_text() { return std::string(kUsageLines) + "Mer / More: saldovyn --help\n"; }

std::string help_text() {
    std::string text = "Saldovyn " SALDOVYN_VERSION
                       " – följ din förmögenhet månad för månad\n"
                       "(follow your net worth month by month)\n\n";
    text += kUsageLines;
    text += "\nKommandon och deras argument / Commands and their arguments:\n";
    // Two passes over the table: the longest name has to be known before the first line can be
    // padded.
    std::size_t width = 0;
    for (const CommandSpec& command : command_table())
        width = std::max(width, std::strlen(command.name));
    for (const CommandSpec& command : command_table()) {
        std::string line = "  " + std::string(command.name);
        if (!command.args.empty()) {
            // Lines up the arguments. With a longest name of 20, a name of 8 gets 14 spaces and
            // the longest gets 2, so the subtraction cannot go below 2. Commands without arguments
            // get no trailing spaces.
            line.append(width + 2 - std::strlen(command.name), ' ');
            for (const ArgSpec& arg : command.args) line += " " + describe_arg(arg);
        }
        text += line + "\n";
    }
    text +=
        "  [nyckel] får saknas eller vara null / [key] may be absent or null\n"
        "  *_stamped svarar med datafilens stämpel; knownStamp hoppar över en oförändrad fil,\n"
        "  expectedStamp skriver bara över den version som lästes\n"
        "  *_stamped answer with the data file's stamp; knownStamp skips an unchanged file,\n"
        "  expectedStamp writes only over the version that was read\n"
        "  merge_conflict_copy sammanfogar en konfliktkopia (list_conflict_copies) med datafilen;\n"
        "  har de konflikter och saknas choices skrivs inget och konflikterna visas; choices\n"
        "  väljer \"local\" (den här datorn) eller \"copy\" (kopian) per konflikt-id\n"
        "  merge_conflict_copy merges a conflict copy (list_conflict_copies) into its data file;\n"
        "  with conflicts and no choices nothing is written and the conflicts are reported;\n"
        "  choices picks \"local\" (this computer) or \"copy\" per conflict id\n"
        "  read_statement_balances läser saldot per dag ur ett kontoutdrag (filen path eller\n"
        "  texten text); account märker bara svaret; source är running (saldokolumn), stated\n"
        "  (saldot angivet en gång) eller none; gaps visar var saldot inte går ihop\n"
        "  read_statement_balances reads the closing balance per day from a bank statement\n"
        "  (the file at path, or the text); account only labels the answer; source is running,\n"
        "  stated or none; gaps shows where the balance does not add up\n"
        "\nArgumenten är ett JSON-objekt / The arguments are one JSON object:\n"
        "  echo '{\"userName\":\"Anna\"}' | saldovyn call has_password -\n"
        "\nSlutstatus / Exit status: 0 klart / done, 1 kommandot misslyckades / the command "
        "failed,\n"
        "  2 felaktig användning / bad usage\n";
    return text;
}

Invocation parse_invocation(int argc, char** argv) {
    // Counts only as the first word. What follows belongs to the command runner, so `call --help`
    // is not a request for this help.
    if (argc >= 2 && std::string_view(argv[1]) == "call") return {StartMode::Call, {}};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Words after "--" are not options, even if they begin with a dash.
        if (arg == "--") break;
        // The first deciding word wins: --help before an unknown option shows the help, after it
        // the unknown option is reported.
        if (arg == "--help" || arg == "-h") return {StartMode::Help, {}};
        if (arg == "--version") return {StartMode::Version, {}};
        // Words without a dash, such as the file to import, are left for the shell, and so is a
        // lone "-". The size is tested first so that arg[0] is not read from an empty word.
        if (arg.size() < 2 || arg[0] != '-') continue;
        const QtOption* qt = find_qt_option(arg);
        if (qt == nullptr) return {StartMode::BadUsage, std::string(arg)};
        // In `-platform offscreen` the value is the next word and is stepped over;
        // `-platform=offscreen` carries its own. If the value is missing at the end, i passes argc
        // and the loop just ends.
        if (qt->takes_value && arg.find('=') == std::string_view::npos) ++i;
    }
    return {StartMode::Window, {}};
}

}  // namespace saldovyn
