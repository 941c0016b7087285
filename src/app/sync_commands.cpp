/*
 * Lists the conflict copies of a profile's data files and merges a chosen one into its file. The
 * merge request is filled from the arguments, with the choice for each conflict translated into a
 * side, and its outcome goes back as one JSON object. The stamps in that answer can serve as the
 * expected stamps of a later request.
 */
#include "app/command_handlers.h"
#include "merge/copy_merge.h"
#include "storage/conflict_copies.h"

namespace saldovyn {

namespace {

// The same two words that read_choices accepts, so a caller meets one vocabulary in both
// directions.
std::string_view side_name(Side side) { return side == Side::Local ? "local" : "copy"; }

Result<MergeChoices> read_choices(const json& given) {
    MergeChoices choices;
    // The keys are conflict ids as an earlier answer reported them. A single value other than the
    // two sides refuses the whole set, before any merge is tried.
    for (const auto& [id, side] : given.items()) {
        if (side == "local") {
            choices.emplace(id, Side::Local);
        } else if (side == "copy") {
            choices.emplace(id, Side::Copy);
        } else {
            return fail("The choice for " + id + " must be \"local\" or \"copy\"");
        }
    }
    return choices;
}

}  // namespace

Result<json> cmd_list_conflict_copies(const CommandContext& ctx, const CommandArgs& args) {
    auto copies = list_conflict_copies(ctx.config, args.text("userName"));
    if (!copies) return copies.take_error();
    json out = json::array();
    for (const auto& c : *copies)
        out.push_back({{"name", c.name}, {"file", c.file}, {"engine", engine_name(c.engine)}});
    return out;
}

Result<json> cmd_merge_conflict_copy(const CommandContext& ctx, const CommandArgs& args) {
    CopyMergeRequest request;
    request.copy_name = args.text("copyName");
    request.password = args.optional_text("password");
    request.copy_password = args.optional_text("copyPassword");
    request.expected_stamp = args.optional_text("expectedStamp");
    request.expected_copy_stamp = args.optional_text("expectedCopyStamp");
    // Without choices the request keeps its default, and conflicts are then reported instead of
    // settled.
    if (const json& given = args.object("choices"); !given.is_null()) {
        auto choices = read_choices(given);
        if (!choices) return choices.take_error();
        request.choices = std::move(*choices);
    }
    auto merged = merge_conflict_copy(ctx.config, args.text("userName"), request);
    // Open conflicts are not an error: they come back in a successful answer, where "written"
    // tells whether the data file was changed.
    if (!merged) return merged.take_error();
    json conflicts = json::array();
    for (const auto& c : merged->conflicts)
        conflicts.push_back({{"id", c.id},
                             {"subject", c.subject},
                             {"local", c.local},
                             {"copy", c.copy},
                             {"local_text", c.localText},
                             {"copy_text", c.copyText}});
    json kept = json::array();
    for (const auto& k : merged->kept)
        kept.push_back(
            {{"id", k.id}, {"subject", k.subject}, {"deleted_on", side_name(k.deletedOn)}});
    return json{{"copy", merged->copy.name},
                {"file", merged->copy.file},
                {"engine", engine_name(merged->copy.engine)},
                {"base", merge_base_name(merged->base)},
                {"conflicts", std::move(conflicts)},
                {"kept", std::move(kept)},
                {"written", merged->written},
                {"removed", merged->removed},
                {"stamp", merged->stamp},
                {"copy_stamp", merged->copy_stamp}};
}

}  // namespace saldovyn
