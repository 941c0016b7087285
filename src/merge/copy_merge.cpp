#include "merge/copy_merge.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <unordered_set>

#include "base/file_io.h"
#include "base/file_stamp.h"
#include "crypto/digest.h"
#include "crypto/encryption.h"
#include "crypto/password_hash.h"
#include "crypto/secure_wipe.h"
#include "logging/logging.h"
#include "merge/finance_merge.h"
#include "merge/merge_base.h"
#include "merge/transaction_merge.h"
#include "migrations/envelope.h"
#include "profiles/profile_files.h"
#include "profiles/profiles.h"
#include "storage/data_files.h"
#include "storage/kept_versions.h"

namespace saldovyn {

namespace {

namespace fs = std::filesystem;

// How many kept versions a copy that names no shared version is compared
// with: each costs a decryption on a protected profile.
constexpr std::size_t kNearestCandidates = 8;

template <class Doc>
struct DocumentOps {
    std::string_view file;
    Result<Doc> (*parse)(JsonInput);
    Result<std::string> (*text)(const Doc&);
    Merged<Doc> (*merge)(const Doc*, const Doc&, const Doc&, const MergeChoices&);
    Result<StampedText> (*read)(const AppConfig&, std::string_view,
                                const std::optional<std::string>&,
                                const std::optional<std::string>&);
};

const DocumentOps<FinanceData> kFinanceOps{
    kFinanceFileName, &financeDataFromText,
    [](const FinanceData& d) -> Result<std::string> { return financeDataToText(d); },
    &mergeFinanceData, &read_finance_data_stamped};

const DocumentOps<TransactionDocument> kTransactionOps{
    kTransactionFileName, &parseTransactionDocument,
    [](const TransactionDocument& d) {
        return serialiseTransactionDocument(d.transactions, d.categories);
    },
    &mergeTransactionDocuments, &read_transaction_data_stamped};

// Choices made for other conflicts than the merge has (the versions or the
// base changed since the conflicts were read): asked again, not guessed.
Error conflicts_changed(const std::string& what) {
    return fail(ErrorCode::DocumentChanged,
                what + ": the conflicts have changed since they were read");
}

Error unreadable(ErrorCode code, const ConflictCopy& copy, const std::string& why) {
    return fail(code, "Cannot read the conflict copy " + copy.name + ": " + why);
}

// The version a stored text is, by the ancestry it names or its bytes.
Ancestry version_of_text(std::string_view plain, std::string_view stored) {
    if (auto envelope = read_envelope(plain); envelope && envelope->ancestry)
        return *envelope->ancestry;
    return Ancestry{revision_of_stored(stored), {}, {}};
}

// The merge's own ancestry: both versions as parents, and an id made from
// them and from the merged document itself. One id so never names two
// contents: two computers that merge the same versions into the same document
// write the same bytes, and two that merge them differently (each kept
// another base, or chose otherwise) write two revisions, which the engine
// then leaves as a conflict copy to merge.
Ancestry merge_ancestry(const Ancestry& local, const Ancestry& copy, std::string_view merged) {
    Ancestry out = merged_ancestry({}, local, copy);
    out.revision = digest_hex({"merge", out.parents[0], out.parents[1], merged}, kRevisionDigits);
    return out;
}

template <class Doc>
class CopyMerger {
public:
    CopyMerger(const DocumentOps<Doc>& ops, const AppConfig& config, std::string_view user,
               const CopyMergeRequest& request, ConflictCopy copy)
        : ops_(ops), config_(config), user_(user), request_(request) {
        outcome_.copy = std::move(copy);
    }

    Result<CopyMergeOutcome> run() {
        // Held for the whole merge: nothing on this computer writes between
        // reading the file and writing the merge.
        auto profile = open_profile(config_, user_, LockMode::Exclusive);
        if (!profile) return profile.take_error();
        const fs::path copy_path = profile->dir / outcome_.copy.name;
        struct stat st {};
        if (::lstat(copy_path.c_str(), &st) != 0) return fail(errno_text(errno));
        if (!S_ISREG(st.st_mode)) return fail("Not a regular file: " + outcome_.copy.name);
        auto user_config = read_user_config(config_, user_);
        if (!user_config) return user_config.take_error();
        encrypted_ = user_config->encrypted;
        // The password first, against config.json's hash: nothing is merged
        // with one that is no longer the profile's, and a copy that the
        // profile's own password does not open is then known to be damaged.
        if (encrypted_) {
            if (!request_.password) return fail("Password required for encrypted user");
            if (user_config->password_hash) {
                auto matches =
                    verify_password_hash(*request_.password, *user_config->password_hash);
                if (!matches) return matches.take_error();
                if (!*matches) return wrong_password();
            }
        }
        if (auto k = KeptVersions::open(config_, user_, ops_.file)) {
            kept_.emplace(std::move(*k));
        } else {
            log::warn("Merging without kept versions: " + k.error());
        }

        // This computer's version.
        auto local = ops_.read(config_, user_, request_.password, std::nullopt);
        if (!local) return local.take_error();
        if (request_.expected_stamp && *request_.expected_stamp != local->stamp)
            return fail(ErrorCode::DocumentChanged,
                        std::string(ops_.file) + " has changed since it was read");
        WipeOnExit wipe_local(*local->text);
        auto local_doc = ops_.parse(*local->text);
        if (!local_doc) return local_doc.take_error();
        Ancestry local_version;
        if (auto envelope = read_envelope(*local->text); envelope && envelope->ancestry) {
            local_version = *envelope->ancestry;
        } else if (std::error_code ec; !fs::exists(profile->dir / ops_.file, ec) && !ec) {
            // No file here yet (both computers made their first one apart):
            // this computer's version is the empty document.
            local_version = Ancestry{revision_of_stored(*local->text), {}, {}};
        } else {
            auto stored = read_text_file(profile->dir / ops_.file);
            if (!stored) return stored.take_error();
            local_version = Ancestry{revision_of_stored(*stored), {}, {}};
        }

        // The other computer's. Its stamp is taken before it is read: a copy
        // replaced in between then counts as changed.
        auto copy_stamp = file_stamp(copy_path);
        if (!copy_stamp) return copy_stamp.take_error();
        outcome_.copy_stamp = copy_stamp->text();
        if (request_.expected_copy_stamp && *request_.expected_copy_stamp != outcome_.copy_stamp)
            return fail(ErrorCode::DocumentChanged, "The conflict copy " + outcome_.copy.name +
                                                        " has changed since it was read");
        auto copy_stored = read_text_file(copy_path);
        if (!copy_stored)
            return unreadable(ErrorCode::CopyDamaged, outcome_.copy, copy_stored.error());
        std::string plain;
        WipeOnExit wipe_plain(plain);
        if (encrypted_) {
            const std::string& password =
                request_.copy_password ? *request_.copy_password : *request_.password;
            auto decrypted = decrypt_data(*copy_stored, password);
            if (!decrypted) {
                // The profile's password does not open a copy that is cut
                // short (not fully synced) or otherwise damaged: Base64 cut at
                // a four-character boundary still decodes, and fails only as a
                // wrong password would. Only another password tried is told
                // as such.
                const bool other = password != *request_.password &&
                                   decrypted.error_code() == ErrorCode::NotDecrypted;
                return unreadable(other ? ErrorCode::CopyOtherPassword : ErrorCode::CopyDamaged,
                                  outcome_.copy, decrypted.error());
            }
            plain = std::move(*decrypted);
        } else {
            plain = *copy_stored;
        }
        auto envelope = read_envelope(plain);
        if (!envelope) return unreadable(ErrorCode::CopyDamaged, outcome_.copy, envelope.error());
        // Only what this program writes is merged: any other JSON would read
        // as a document without things, and merge as everything deleted.
        if (!envelope->current())
            return unreadable(ErrorCode::CopyNotADocument, outcome_.copy,
                              "not a current " + std::string(ops_.file) + " document");
        auto copy_doc = ops_.parse(plain);
        if (!copy_doc)
            return unreadable(ErrorCode::CopyNotADocument, outcome_.copy, copy_doc.error());
        const Ancestry copy_version = version_of_text(plain, *copy_stored);
        // A copy opened with another password is kept (as version and as
        // merged copy) under this profile's own: nothing stays here under a
        // password the profile does not have.
        if (encrypted_ && request_.copy_password && *request_.copy_password != *request_.password) {
            auto rekeyed = encrypt_data(plain, *request_.password);
            if (!rekeyed) return rekeyed.take_error();
            *copy_stored = std::move(*rekeyed);
            rekeyed_ = true;
        }

        std::unordered_set<std::string> local_line(local_version.ancestors.begin(),
                                                   local_version.ancestors.end());
        local_line.insert(local_version.revision);
        outcome_.stamp = local->stamp;
        if (local_line.contains(copy_version.revision)) {
            outcome_.base = MergeBase::Contained;
            return finish(copy_version, *copy_stored, profile->dir);
        }

        std::optional<Doc> base = shared_base(local_version, copy_version);
        if (base) {
            outcome_.base = MergeBase::Shared;
        } else if ((base = nearest_base(local_version, *copy_doc))) {
            outcome_.base = MergeBase::Nearest;
        }
        const MergeChoices none;
        const MergeChoices& choices = request_.choices ? *request_.choices : none;
        auto merged = ops_.merge(base ? &*base : nullptr, *local_doc, *copy_doc, choices);
        for (const auto& choice : choices) {
            const std::string& id = choice.first;  // a lambda may not capture a binding
            const bool known =
                std::any_of(merged.report.conflicts.begin(), merged.report.conflicts.end(),
                            [&](const MergeConflict& c) { return c.id == id; });
            if (!known) return conflicts_changed("No such conflict: " + id);
        }
        // A conflict nobody was shown takes no default: with choices, every
        // conflict needs one.
        if (request_.choices) {
            for (const auto& c : merged.report.conflicts)
                if (!request_.choices->contains(c.id))
                    return conflicts_changed("No choice for the conflict " + c.id);
        }
        outcome_.conflicts = merged.report.conflicts;
        outcome_.kept = merged.report.kept;
        if (!outcome_.conflicts.empty() && !request_.choices) return std::move(outcome_);

        if (!(merged.doc == *local_doc)) {
            auto text = ops_.text(merged.doc);
            if (!text) return text.take_error();
            auto stamp = write_merged_document(config_, user_, ops_.file, *text, request_.password,
                                               local->stamp,
                                               merge_ancestry(local_version, copy_version, *text));
            if (!stamp) return stamp.take_error();
            outcome_.written = true;
            outcome_.stamp = std::move(*stamp);
        }
        return finish(copy_version, *copy_stored, profile->dir);
    }

private:
    // The best base both versions descend from that is kept here.
    std::optional<Doc> shared_base(const Ancestry& local_version, const Ancestry& copy_version) {
        if (!kept_) return std::nullopt;
        const KeptAncestry kept = [&](const std::string& id) { return kept_->ancestry(id); };
        for (const auto& id : merge_base_candidates(local_version, copy_version, kept))
            if (auto doc = kept_document(id)) return doc;
        return std::nullopt;
    }

    // For a copy that names no version shared with this one: of the kept
    // versions this computer's descends from, the one least different from
    // the copy. This computer's own version never serves: as a base it would
    // make the copy's every difference look like a change to take.
    std::optional<Doc> nearest_base(const Ancestry& local_version, const Doc& copy) {
        if (!kept_) return std::nullopt;
        const std::unordered_set<std::string> line(local_version.ancestors.begin(),
                                                   local_version.ancestors.end());
        std::optional<Doc> best;
        std::size_t best_distance = 0, tried = 0;
        for (const auto& v : kept_->list()) {
            if (!line.contains(v.revision) || tried == kNearestCandidates) continue;
            auto doc = kept_document(v.revision);
            if (!doc) continue;
            ++tried;
            const std::size_t distance = ops_.merge(&*doc, *doc, copy, {}).report.fromCopy;
            if (!best || distance < best_distance) {
                best = std::move(doc);
                best_distance = distance;
            }
        }
        return best;
    }

    std::optional<Doc> kept_document(const std::string& revision) {
        if (!kept_) return std::nullopt;
        auto stored = kept_->stored(revision);
        if (!stored) return std::nullopt;
        std::string plain;
        WipeOnExit wipe_plain(plain);
        if (encrypted_) {
            if (!request_.password) return std::nullopt;
            auto decrypted = decrypt_data(*stored, *request_.password);
            if (!decrypted) return std::nullopt;
            plain = std::move(*decrypted);
        } else {
            plain = std::move(*stored);
        }
        auto doc = ops_.parse(plain);
        if (!doc) return std::nullopt;
        return std::move(*doc);
    }

    // The copy's version is kept (a later copy may descend from it) and the
    // copy leaves the profile folder.
    Result<CopyMergeOutcome> finish(const Ancestry& copy_version, std::string_view copy_stored,
                                    const fs::path& dir) {
        const std::int64_t now = unix_now();
        if (kept_) {
            if (auto s = kept_->keep(copy_version, copy_stored, false, now); !s)
                log::warn("Cannot keep the version of a conflict copy: " + s.error());
        }
        if (auto moved = move_merged_copy(
                config_, user_, dir / outcome_.copy.name, now,
                rekeyed_ ? std::optional<std::string_view>(copy_stored) : std::nullopt)) {
            outcome_.removed = true;
        } else {
            // Merged all the same; the next look finds it contained and moves it then.
            log::warn("Cannot move the merged conflict copy " + outcome_.copy.name + ": " +
                      moved.error());
        }
        return std::move(outcome_);
    }

    const DocumentOps<Doc>& ops_;
    const AppConfig& config_;
    std::string_view user_;
    const CopyMergeRequest& request_;
    bool encrypted_ = false;
    bool rekeyed_ = false;  // the copy's bytes were encrypted anew under the profile's password
    std::optional<KeptVersions> kept_;
    CopyMergeOutcome outcome_;
};

}  // namespace

std::string_view merge_base_name(MergeBase base) {
    switch (base) {
        case MergeBase::Shared:
            return "shared";
        case MergeBase::Nearest:
            return "nearest";
        case MergeBase::Contained:
            return "contained";
        case MergeBase::None:
            break;
    }
    return "none";
}

Result<CopyMergeOutcome> merge_conflict_copy(const AppConfig& config, std::string_view user,
                                             const CopyMergeRequest& request) {
    auto copy = conflict_copy_of(request.copy_name);
    if (!copy || copy->file == kUserConfigFileName)
        return fail("Not a conflict copy of a data file: " + request.copy_name);
    if (copy->file == kFinanceFileName)
        return CopyMerger<FinanceData>(kFinanceOps, config, user, request, std::move(*copy)).run();
    return CopyMerger<TransactionDocument>(kTransactionOps, config, user, request, std::move(*copy))
        .run();
}

}  // namespace saldovyn
