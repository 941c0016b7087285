/*
 * Tests Base64, digests, password hashes and password-based encryption, then what they do when the
 * encryption module cannot be loaded. Fixed expected values pin the formats that stored data
 * depends on, while fresh salts are checked by comparing two results for the same input. Failures
 * come in two kinds that callers must tell apart: an error result, and a successful result holding
 * false. The last test seals data while the module loads, replaces the module with unusable ones
 * in turn, and opens the data again afterwards.
 */
#include <argon2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/base64.h"
#include "crypto/crypto_module.h"
#include "crypto/digest.h"
#include "crypto/encryption.h"
#include "crypto/password_hash.h"
#include "logging/logging.h"
#include "support/built_modules.h"

namespace saldovyn {
namespace {
namespace SALDOVYN_TEST_FILE_ID {
namespace {

TEST(Base64, RoundTripsEveryTailLength) {
    // The length is given because the first byte is NUL, which would otherwise end the string at
    // once. Prefixes of 0 to 8 bytes cover each remainder modulo 3, and so each amount of padding.
    const std::string bytes("\x00\xff\x10 abc\xfe", 8);
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        for (bool padded : {true, false}) {
            const auto text = base64_encode(bytes.substr(0, n), padded);
            if (padded) {
                EXPECT_EQ(text.size() % 4, 0u);
            }
            auto back = base64_decode(text, padded);
            ASSERT_TRUE(back.ok()) << back.error();
            EXPECT_EQ(*back, bytes.substr(0, n));
        }
    }
    // The bits of FB FF split into 62, 63 and 60, the last filled up with two zero bits, which
    // gives '+', '/' and '8'. This pins the standard alphabet rather than the URL one.
    EXPECT_EQ(base64_encode("\xfb\xff", true), "+/8=");
}

TEST(Base64, AcceptsOnlyTheCanonicalPaddedForm) {
    EXPECT_TRUE(base64_decode("QUI=", true).ok());
    // "QUJ=" differs from the accepted "QUI=" only in the two low bits of J, which belong to no
    // byte. Accepting it would give one byte string two spellings. The others have absent,
    // misplaced or surplus padding, white space, or a character of the URL alphabet.
    for (const char* bad : {"QUI", "QUI=\n", "QU I=", "QUJ=", "QQ=A", "Q===", "QUI-", "QUJD===="}) {
        EXPECT_FALSE(base64_decode(bad, true).ok()) << bad;
    }
    EXPECT_FALSE(base64_decode("QUI=", false).ok());
    // R is 17, binary 010001, and a final group of two characters uses just the top two bits of
    // its second one, so the rest must be zero.
    EXPECT_FALSE(base64_decode("QR", false).ok()) << "stray bits";
}

TEST(Digest, KeepsTheBytesOfIdsAlreadyOnDisk) {
    // The per-computer folders and the revisions of merges and unnamed
    // versions are named by these digests, on two computers alike: SHA-256
    // over each part preceded by its length (8 bytes, little-endian).
    // Expected values from an independent SHA-256.
    struct Case {
        std::initializer_list<std::string_view> parts;
        // Hex digits wanted from the front of the digest: 16 gives a prefix, and 80 is cut to the
        // 64 that SHA-256 has.
        std::size_t digits;
        const char* hex;
    };
    // An empty list hashes nothing, whereas one empty part still hashes its eight length bytes, so
    // the first two cases differ. Changing any expected value here means that names already on
    // disk no longer match.
    const Case cases[] = {
        // No parts: the standard vector of the empty input.
        {{}, 64, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {{""}, 64, "af5570f5a1810b7af78caf4bc70a660f0df51e42baf91d4de5b2328de0e83dfc"},
        {{"data folder", "/home/anna/Saldovyn"}, 16, "da75941511b3b331"},
        {{"stored version", "{\n  \"version\": 1\n}"}, 16, "6101b33ed78ae867"},
        {{"merge", "0123456789abcdef", "fedcba9876543210", "a=ours"},
         64,
         "5ae8677747f7c0587f00dd161f40b0c1157123e10eb7190d82c17feb54035cff"},
        // The lengths keep parts from running together.
        {{"ab", "c"}, 64, "43ee655579de01ca739b3f95c1c2d3f46d353b2c0df818064ea594506cdb2617"},
        {{"a", "bc"}, 64, "9a8acca1b6c6c0befd3fbc756aed625da998c998f7252e738c4ef061906b9b21"},
        {{"åäö"}, 64, "b4b1858de05fe10a7e8d74ef3912991975f648b501a2726190e9d4ad2089ba19"},
        // Never more digits than the digest has.
        {{""}, 80, "af5570f5a1810b7af78caf4bc70a660f0df51e42baf91d4de5b2328de0e83dfc"},
        {{""}, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(digest_hex(c.parts, c.digits), c.hex) << c.hex;
}

TEST(Digest, RandomHexHasTheDigitsAskedFor) {
    // Odd counts are included because a byte makes two digits, so 1 and 33 need half of one.
    for (const std::size_t digits : {0u, 1u, 16u, 33u}) {
        const std::string a = random_hex(digits);
        EXPECT_EQ(a.size(), digits);
        EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
    }
    // Sixteen digits hold 64 random bits, so two equal results by chance are not a practical
    // concern.
    EXPECT_NE(random_hex(16), random_hex(16));
}

TEST(PasswordHash, NewHashesArePhcStringsWithFreshSalts) {
    auto a = hash_password("hemligt");
    auto b = hash_password("hemligt");
    ASSERT_TRUE(a.ok() && b.ok());
    // The prefix checked below takes 31 characters, a 16-byte salt 22, the separator 1 and a
    // 32-byte hash 43, both unpadded: 97 in all.
    EXPECT_EQ(a->size(), 97u);
    EXPECT_EQ(a->rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(verify_password_hash("hemligt", *a).value(), true);
    EXPECT_EQ(verify_password_hash("hemligt", *b).value(), true);
    EXPECT_EQ(verify_password_hash("Hemligt", *a).value(), false);
}

// Makes an encoded hash with the Argon2 library directly, using costs and a 24-byte output unlike
// those of hash_password. Verification must therefore take its parameters and the hash length from
// the text.
std::string foreign_hash(argon2_type type, argon2_version version, const std::string& password) {
    const std::string salt = "somesaltsomesalt";
    char encoded[256];
    const int rc = argon2_hash(1, 64, 2, password.data(), password.size(), salt.data(), salt.size(),
                               nullptr, 24, encoded, sizeof encoded, type, version);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns a string.
    EXPECT_EQ(rc, ARGON2_OK);
    return encoded;
}

TEST(PasswordHash, VerifiesOtherVariantsVersionsAndParameters) {
    const auto argon2i_v16 = foreign_hash(Argon2_i, ARGON2_VERSION_10, "lösen");
    ASSERT_EQ(argon2i_v16.rfind("$argon2i$v=16$m=64,t=1,p=2$", 0), 0u) << argon2i_v16;
    EXPECT_EQ(verify_password_hash("lösen", argon2i_v16).value(), true);
    EXPECT_EQ(verify_password_hash("losen", argon2i_v16).value(), false);

    const auto argon2d = foreign_hash(Argon2_d, ARGON2_VERSION_13, "x");
    EXPECT_EQ(verify_password_hash("x", argon2d).value(), true);

    // No version field means version 19.
    auto no_version = foreign_hash(Argon2_id, ARGON2_VERSION_13, "x");
    // Removes the five characters "v=19$", so the parameters follow the variant name directly.
    no_version.replace(no_version.find("v=19$"), 5, "");
    EXPECT_EQ(verify_password_hash("x", no_version).value(), true);
}

TEST(PasswordHash, TellsMalformedTextFromUnusableHash) {
    const std::string salt = "c29tZXNhbHRzb21lc2FsdA";
    const std::string hash = "$" + std::string("aGFzaGhhc2hoYXNoaGFzaA");
    // Not PHC strings at all: an error.
    for (const std::string& bad : std::vector<std::string>{
             std::string("qwertyuiopasdfgh"), std::string(""), std::string("$"),
             "$argon2id$v=19$m=1,m=2$" + salt + hash, "$argon2id$v=x$m=64$" + salt + hash,
             "$argon2id$v=19$m=64,t=1,p=1$" + salt + "$not*b64"}) {
        // A repeated parameter, a version that is not a number and a hash that is not Base64 break
        // the string format itself, so there is no answer to give, only an error.
        EXPECT_FALSE(verify_password_hash("pw", bad).ok()) << bad;
    }
    // PHC strings Argon2 cannot use: false.
    for (const std::string& unusable : std::vector<std::string>{
             "$scrypt$ln=15,r=8,p=1$" + salt + hash, "$argon2id$v=18$m=64,t=1,p=1$" + salt + hash,
             "$argon2id$v=19$m=64,t=1,p=1$" + salt, std::string("$argon2id$v=19$m=64,t=1,p=1"),
             "$argon2id$v=19$m=0,t=1,p=1$" + salt + hash,
             "$argon2id$v=19$m=64,t=1,p=1$c2FsdA" + hash,
             "$argon2id$v=19$m=64,t=1,p=1,x=3$" + salt + hash}) {
        auto r = verify_password_hash("pw", unusable);
        // The text reads as a PHC string, so the result is a plain "does not match". Among the
        // reasons are another algorithm, an unknown version or parameter, zero memory, and a salt
        // of 4 bytes where Argon2 needs at least 8.
        ASSERT_TRUE(r.ok()) << unusable << ": " << r.error();
        EXPECT_FALSE(*r) << unusable;
    }
}

TEST(PasswordHash, RefusesCostsThatWouldStallEverySignIn) {
    // A config.json copied in from elsewhere must not make a sign-in allocate
    // gigabytes or run for minutes: such hashes are unusable, answered at once.
    const std::string tail = "$c29tZXNhbHRzb21lc2FsdA$aGFzaGhhc2hoYXNoaGFzaA";
    // Memory is counted in KiB, so 1048577 is one step above 1 GiB. Each entry raises one cost and
    // leaves the other two at the values used for new hashes.
    for (const std::string params : {"m=1048577,t=2,p=1", "m=4194304,t=2,p=1", "m=19456,t=65,p=1",
                                     "m=19456,t=100000,p=1", "m=19456,t=2,p=17"}) {
        auto r = verify_password_hash("pw", "$argon2id$v=19$" + params + tail);
        ASSERT_TRUE(r.ok()) << params << ": " << r.error();
        EXPECT_FALSE(*r) << params;
    }
}

TEST(Encryption, RoundTripsWithFreshSaltAndNonce) {
    const std::string text = R"({"version":1,"data":{"name":"Åsa"}})";
    auto a = encrypt_data(text, "pw");
    auto b = encrypt_data(text, "pw");
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NE(*a, *b);
    // The blob is 44 bytes longer than the text, whatever the text's length. The empty text below
    // shows it too: 44 bytes make 15 Base64 groups, or 60 characters.
    EXPECT_EQ(base64_decode(*a, true)->size(), 44 + text.size());
    EXPECT_EQ(decrypt_data(*a, "pw").value(), text);
    EXPECT_EQ(decrypt_data(*b, "pw").value(), text);

    auto empty = encrypt_data("", "");
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->size(), 60u);
    EXPECT_EQ(decrypt_data(*empty, "").value(), "");
}

TEST(Encryption, RefusesWrongPasswordAndDamagedBlobs) {
    const std::string text = "some document text that is long enough";
    auto blob = encrypt_data(text, "right");
    ASSERT_TRUE(blob.ok());
    EXPECT_EQ(decrypt_data(*blob, "wrong").error(), "Decryption failed - incorrect password");

    std::string flipped = *blob;
    char& c = flipped[50];  // inside the ciphertext (salt and nonce take 38 characters)
    // The new character stays within the Base64 alphabet, so decoding succeeds and decryption has
    // to notice the damage. Taking 'B' when an 'A' is already there ensures that something
    // changes.
    c = c == 'A' ? 'B' : 'A';
    EXPECT_EQ(decrypt_data(flipped, "right").error(), "Decryption failed - incorrect password");

    // A trailing line break is a decoding error, caught before any key is derived.
    auto newline = decrypt_data(*blob + "\n", "right");
    ASSERT_FALSE(newline.ok());
    EXPECT_NE(newline.error(), "Decryption failed - incorrect password");

    // Salt and nonce need 28 bytes. Twenty cannot hold them and are refused by length; thirty can,
    // and fail later with the same text as a wrong password.
    EXPECT_EQ(decrypt_data(base64_encode(std::string(20, 'x'), true), "right").error(),
              "Invalid encrypted data");
    EXPECT_EQ(decrypt_data(base64_encode(std::string(30, 'x'), true), "right").error(),
              "Decryption failed - incorrect password");
}

TEST(Encryption, DecryptedBytesMustBeUtf8) {
    // Encryption takes any bytes; the check for UTF-8 comes after decryption. The password is
    // right here, so the error must differ from the one for a wrong password.
    auto blob = encrypt_data(std::string("ok \xff\xfe", 5), "pw");
    ASSERT_TRUE(blob.ok());
    auto r = decrypt_data(*blob, "pw");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("utf-8"), std::string::npos) << r.error();
}

TEST(CryptoModule, AnUnusableModuleRefusesEveryOperationAndSaysWhy) {
    // Made while the module of this build is found.
    const std::string blob = encrypt_data("dokument", "pw").value();
    const std::string hash = hash_password("pw").value();
    for (const test::Unusable how : test::kEveryUnusable) {
        SCOPED_TRACE(test::describe(how));
        std::vector<std::string> logged;
        // Keeps error lines alone, so that messages of other levels do not upset the count below.
        // The vector is declared first because the callback writes to it for as long as the
        // capture lives.
        const LogCapture capture([&](LogLevel level, std::string_view, std::string_view msg) {
            if (level == LogLevel::Error) logged.emplace_back(msg);
        });
        // Lives for one round of the loop, so each kind of unusable module is undone before the
        // next is set up.
        const test::UnusableModule module(kCryptoModuleFile, how);
        const std::vector<Error> refusals = {
            encrypt_data("dokument", "pw").take_error(),
            decrypt_data(blob, "pw").take_error(),
            hash_password("pw").take_error(),
            verify_password_hash("pw", hash).take_error(),
            derive_key("pw", std::string(16, 's')).take_error(),
        };
        for (const Error& refusal : refusals) {
            EXPECT_EQ(refusal.code, ErrorCode::CryptoModuleMissing);
            EXPECT_EQ(refusal.text, kCryptoModuleMissing);
        }
        // Every refused operation logs its own line: five calls, five lines. A failed load must
        // not be remembered in silence.
        ASSERT_EQ(logged.size(), refusals.size());
        for (const std::string& line : logged)
            EXPECT_TRUE(line.starts_with("Failed to load the encryption module: ")) << line;
        // The log names the cause although callers get one common error: an absent file, a file
        // that is no library (its name must appear), or a library that does not belong to this
        // version.
        EXPECT_NE(logged.front().find(how == test::Unusable::Missing ? "not found"
                                      : how == test::Unusable::NotALibrary
                                          ? kCryptoModuleFile
                                          : "is not a module of this version"),
                  std::string::npos)
            << logged.front();
    }
    // The module of this build is found again, and opens what it sealed.
    EXPECT_EQ(decrypt_data(blob, "pw").value(), "dokument");
    EXPECT_TRUE(verify_password_hash("pw", hash).value());
}

}  // namespace
}  // namespace SALDOVYN_TEST_FILE_ID
}  // namespace
}  // namespace saldovyn
