// Two processes on one profile at once: a document write against a password
// change. The profile lock puts them one after the other, so the profile
// always opens with the new password, and the write is either in the data or
// was refused — never reported as done and then lost.
#include <gtest/gtest.h>

#include <iostream>

#include "profiles/passwords.h"
#include "reliability_support.h"
#include "storage/data_files.h"
#include "support/process.h"
#include "support/temp_home.h"

namespace saldovyn::test {
namespace {

using nlohmann::json;

TEST(ProfileRace, WriteAgainstPasswordChange) {
    TempHome home;
    const AppConfig config = home.config();
    const std::string user = "Bo";
    auto password = [](int n) { return "pw-" + std::to_string(n); };
    std::string stored = round_document(-1, 4096);
    ASSERT_TRUE(write_finance_data(config, user, stored, std::nullopt).ok());
    ASSERT_TRUE(set_user_password(config, user, password(0)).ok());

    const int rounds = stress_rounds(20);
    int current = 0, written = 0, refused = 0, busy = 0, broken = 0, lost = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string doc = round_document(round, 4096);
        AppProcess writer({"call", "write_finance_data", "-"}, home.path(),
                          json{{"userName", user}, {"data", doc}, {"password", password(current)}}
                              .dump());
        AppProcess changer({"call", "change_user_password", "-"}, home.path(),
                           json{{"userName", user},
                                {"currentPassword", password(current)},
                                {"newPassword", password(current + 1)}}
                               .dump());
        const int wrote = writer.wait();
        if (changer.wait() == 0) {
            ++current;
        } else {
            // Only a profile held too long by the other process may refuse it.
            ++busy;
            EXPECT_NE(changer.err().find("in use"), std::string::npos) << changer.err();
        }
        if (wrote == 0) {
            ++written;
            stored = doc;
        } else {
            // Refused after the change (wrong password now) or because the
            // profile stayed busy too long: either way it said so.
            ++refused;
            EXPECT_EQ(wrote, 1);
        }
        auto opens = verify_user_password(config, user, password(current));
        auto text = read_finance_data(config, user, password(current));
        if (!opens.ok() || !*opens || !text.ok()) {
            ++broken;
            ADD_FAILURE() << "round " << round << ": profile does not open with its password";
            break;
        }
        if (*text != stored) {
            ++lost;
            ADD_FAILURE() << "round " << round << ": a write reported as done is not in the data";
            stored = *text;
        }
    }
    std::cout << "[ figures ] write vs change_user_password: " << rounds << " rounds, "
              << written << " writes done, " << refused << " refused, " << busy
              << " changes refused as busy, " << broken
              << " broken profiles, " << lost << " lost writes\n";
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace saldovyn::test
