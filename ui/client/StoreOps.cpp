/*
 * Carries document text between the stores and the backend as JSON commands. Each command names
 * the session's profile and password and a stamp: a read sends the stamp already held, a write the
 * one it expects to replace. Answers are checked for their shape before use, and the stamp they
 * bring goes back to the templates in StoreOps.h, which keep it with the document.
 */
#include "client/StoreOps.h"

namespace saldovyn {

using nlohmann::json;

namespace {

json addressArgs(const StoreContext& ctx) {
    return json{{"userName", ctx.session.getCurrentUser()},
                {"password", ctx.session.passwordArg()}};
}

json stampArg(const std::optional<std::string>& stamp) {
    return stamp ? json(*stamp) : json(nullptr);
}

}  // namespace

DocumentCache& documentsOf(const StoreContext& ctx) {
    DocumentCache& documents = ctx.session.documents();
    const std::string user = ctx.session.getCurrentUser();
    // Compared on every call, so one profile's documents are not handed out under another's name.
    if (documents.user != user) {
        documents.clear();
        documents.user = user;
    }
    return documents;
}

Result<StoredText> readStoredText(const StoreContext& ctx, const char* command,
                                  const std::optional<std::string>& known) {
    json args = addressArgs(ctx);
    args["knownStamp"] = stampArg(known);
    auto answer = ctx.client.callWiping(command, args);
    if (!answer) return answer.take_error();
    // On an answer that is not an object `find` gives `end()`, so both lookups may come before the
    // shape check.
    const auto stamp = answer->find("stamp");
    const auto data = answer->find("data");
    if (!answer->is_object() || stamp == answer->end() || !stamp->is_string() ||
        data == answer->end() || !(data->is_string() || data->is_null()))
        return fail(std::string("Unexpected answer from ") + command + ": " + answer->dump());
    StoredText read{std::nullopt, stamp->get<std::string>()};
    // Null data leaves `text` empty, on which loadStamped returns the copy it kept.
    if (data->is_string()) read.text = std::move(data->get_ref<std::string&>());
    return read;
}

Result<std::string> writeStoredText(const StoreContext& ctx, const char* command, std::string text,
                                    const std::optional<std::string>& expected) {
    // Refused before any command is sent; readChangeWrite hands this code on at once, as it
    // retries only DocumentChanged.
    if (ctx.session.writesHeld())
        return fail(ErrorCode::WrongPassword,
                    "The profile's password may have been changed elsewhere; not written");
    json args = addressArgs(ctx);
    args["data"] = std::move(text);
    args["expectedStamp"] = stampArg(expected);
    auto answer = ctx.client.callWiping(command, args);
    if (!answer) return answer.take_error();
    if (!answer->is_string())
        return fail(std::string("Unexpected answer from ") + command + ": " + answer->dump());
    return answer->get<std::string>();
}

}  // namespace saldovyn
