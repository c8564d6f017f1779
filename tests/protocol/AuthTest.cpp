#include <openssl/evp.h>
#include <stdlib.h>
#include <sys/prctl.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>

#include "ProtocolFixture.h"
#include "protocol/LcdAuth.h"
#include "protocol/detail/Auth.h"

namespace zoptra {
namespace {

using namespace test;

// Keys made up for the tests; the displays' own keys never appear in the tree.
const detail::AuthKeys kKeys{"T3stChallengeK01", "T3stAnswerKey002", "Vector-for-tests"};

// The display's side of the cipher, written straight on EVP so that it does not share code
// with what it checks.
std::string Cbc(bool encrypt, const std::string& key, const std::string& iv,
                const std::string& data) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string out(data.size() + 32, '\0');
    int n = 0, m = 0;
    EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr,
                      reinterpret_cast<const unsigned char*>(key.data()),
                      reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                     reinterpret_cast<const unsigned char*>(data.data()),
                     static_cast<int>(data.size()));
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + m));
    return out;
}

// A display that knows the keys: what it would answer to an authentication command.
struct HonestDisplay {
    detail::AuthKeys keys = kKeys;
    std::vector<std::string> challenges;

    std::string AnswerTo(std::string_view command) {
        const std::string plain =
            Cbc(false, keys.challengeKey, keys.vector, std::string(command.substr(3)));
        challenges.push_back(
            plain.substr(0, plain.size() - static_cast<unsigned char>(plain.back())));
        return Hex("02 07 13") + Cbc(true, keys.answerKey, keys.vector, plain);
    }
};

class CheckDevice : public ProtocolTest {
  protected:
    // Plays the display: every authentication command gets the answer shaped by reply.
    void Play(std::function<std::vector<Piece>(const std::string& answer)> reply) {
        line.OnWrite([this, reply](FakeSerialLine& l, std::string_view written) {
            if (written.size() != 35 || written.substr(0, 3) != Hex("02 07 13"))
                return;
            commands.emplace_back(written);
            for (const Piece& p : reply(display.AnswerTo(written)))
                l.FeedAfter(p.first, p.second);
        });
    }

    HonestDisplay display;
    std::vector<std::string> commands;
};

TEST_F(CheckDevice, HonestDisplayPassesAndThePortIsClosed) {
    Play([](const std::string& a) { return std::vector<Piece>{{200ms, a}}; });
    EXPECT_TRUE(detail::CheckDeviceWithKeys(link, kKeys, err));
    EXPECT_EQ(err, u"OK");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(link.display, nullptr);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 12), u"----> 020713");
    EXPECT_EQ(log[0].size(), 6u + 70u);
    EXPECT_EQ(log[1].substr(0, 12), u"<---- 020713");
}

TEST_F(CheckDevice, ChallengeIsSixteenLettersOrDigitsPaddedWithSixteen0x10) {
    Play([](const std::string& a) { return std::vector<Piece>{{200ms, a}}; });
    ASSERT_TRUE(detail::CheckDeviceWithKeys(link, kKeys, err));
    const std::string plain = Cbc(false, kKeys.challengeKey, kKeys.vector, commands[0].substr(3));
    ASSERT_EQ(plain.size(), 32u);
    EXPECT_EQ(plain.substr(16), std::string(16, '\x10'));
    for (const char c : plain.substr(0, 16))
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
}

TEST_F(CheckDevice, TwoChecksSendDifferentChallengesAndBothPass) {
    Play([](const std::string& a) { return std::vector<Piece>{{200ms, a}}; });
    EXPECT_TRUE(detail::CheckDeviceWithKeys(link, kKeys, err));
    EXPECT_TRUE(detail::CheckDeviceWithKeys(link, kKeys, err));
    ASSERT_EQ(display.challenges.size(), 2u);
    EXPECT_NE(display.challenges[0], display.challenges[1]);
    EXPECT_NE(commands[0], commands[1]);
}

TEST_F(CheckDevice, AnswerInPiecesAndWithExtraBytesPasses) {
    Play([](const std::string& a) {
        return std::vector<Piece>{{350ms, a.substr(0, 20)}, {700ms, a.substr(20) + "12345"}};
    });
    EXPECT_TRUE(detail::CheckDeviceWithKeys(link, kKeys, err));
    EXPECT_EQ(err, u"OK");
}

TEST_F(CheckDevice, FirstThreeBytesAreNotExamined) {
    Play([](const std::string& a) { return std::vector<Piece>{{10ms, "xyz" + a.substr(3)}}; });
    EXPECT_TRUE(detail::CheckDeviceWithKeys(link, kKeys, err));
}

TEST_F(CheckDevice, DisplayThatEchoesTheCommandFails) {
    line.OnWrite([](FakeSerialLine& l, std::string_view written) {
        l.FeedAfter(100ms, std::string(written));
    });
    EXPECT_FALSE(detail::CheckDeviceWithKeys(link, kKeys, err));
    EXPECT_EQ(err, u"Check failed !");
    EXPECT_EQ(link.display, nullptr);
}

TEST_F(CheckDevice, DisplayWithAnotherAnswerKeyFails) {
    display.keys.answerKey = "SomeOtherKey0003";
    Play([](const std::string& a) { return std::vector<Piece>{{10ms, a}}; });
    EXPECT_FALSE(detail::CheckDeviceWithKeys(link, kKeys, err));
    EXPECT_EQ(err, u"Check failed !");
}

// The broken byte lies in the first block, the one that carries the challenge. A byte of the
// second block (the padding) would garble only that block, and one time in 256 it would still
// end in 0x10 and unpad to the challenge.
TEST_F(CheckDevice, BrokenAnswerFails) {
    Play([](const std::string& a) {
        std::string broken = a;
        broken[5] = static_cast<char>(broken[5] ^ 0x40);
        return std::vector<Piece>{{10ms, broken}};
    });
    EXPECT_FALSE(detail::CheckDeviceWithKeys(link, kKeys, err));
    EXPECT_EQ(err, u"Check failed !");
}

// A display on another vector passes: in CBC the vector is undone by the same vector on the
// way back, so the handshake cannot tell. The keys are what it proves.
TEST_F(CheckDevice, VectorOfTheDisplayCancelsOut) {
    display.keys.vector = "AnotherVector!!!";
    Play([](const std::string& a) { return std::vector<Piece>{{10ms, a}}; });
    EXPECT_TRUE(detail::CheckDeviceWithKeys(link, kKeys, err));
}

TEST_F(CheckDevice, ShortAnswerTimesOutAfterAbout2Point9Seconds) {
    Play([](const std::string& a) { return std::vector<Piece>{{10ms, a.substr(0, 34)}}; });
    EXPECT_FALSE(detail::CheckDeviceWithKeys(link, kKeys, err));
    EXPECT_EQ(err, u"Check failed : Time out !");
    EXPECT_EQ(Elapsed(), 300ms + 2600ms);
    EXPECT_EQ(link.display, nullptr);
}

TEST_F(CheckDevice, AnswerJustInsideTheLimitPasses) {
    // Reads come 100 ms apart after the 300 ms wait; the last one at 300 + 2500 ms.
    Play([](const std::string& a) { return std::vector<Piece>{{2800ms, a}}; });
    EXPECT_TRUE(detail::CheckDeviceWithKeys(link, kKeys, err));
    EXPECT_EQ(Elapsed(), 2800ms);
}

TEST_F(CheckDevice, AnswerAfterTheLastReadIsTooLate) {
    Play([](const std::string& a) { return std::vector<Piece>{{2801ms, a}}; });
    EXPECT_FALSE(detail::CheckDeviceWithKeys(link, kKeys, err));
    EXPECT_EQ(err, u"Check failed : Time out !");
}

TEST_F(CheckDevice, VanishedPortEndsWithTheTimeOutTextAtOnce) {
    line.OnWrite([](FakeSerialLine& l, std::string_view) { l.HangUp(); });
    EXPECT_FALSE(detail::CheckDeviceWithKeys(link, kKeys, err));
    EXPECT_EQ(err, u"Check failed : Time out !");
    EXPECT_EQ(Elapsed(), 400ms);
    EXPECT_EQ(link.display, nullptr);
}

TEST_F(CheckDevice, OpenFailureGivesTheOpenTextAndSendsNothing) {
    link.settings.port.clear();
    EXPECT_FALSE(detail::CheckDeviceWithKeys(link, kKeys, err));
    EXPECT_EQ(err, u" Error opening serial port!");
    EXPECT_TRUE(line.Writes().empty());
}

// The key file: LcdCheckDevice reads it before anything goes out.
class CheckDeviceKeyFile : public CheckDevice {
  protected:
    void SetUp() override {
        CheckDevice::SetUp();
        char pattern[] = "/tmp/zoptra-keys-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        const char* old = std::getenv("ZOPTRA_KEY_FILE");
        if (old != nullptr)
            saved = old;
        hadOld = old != nullptr;
        ::setenv("ZOPTRA_KEY_FILE", (dir / "display-keys.conf").c_str(), 1);
    }
    void TearDown() override {
        if (hadOld)
            ::setenv("ZOPTRA_KEY_FILE", saved.c_str(), 1);
        else
            ::unsetenv("ZOPTRA_KEY_FILE");
        std::filesystem::remove_all(dir);
        CheckDevice::TearDown();
    }
    void WriteKeyFile(const std::string& text) {
        const auto path = dir / "display-keys.conf";
        std::ofstream(path) << text;
        std::filesystem::permissions(
            path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    std::filesystem::path dir;
    std::string saved;
    bool hadOld = false;
};

TEST_F(CheckDeviceKeyFile, KeysFromTheFilePass) {
    WriteKeyFile("challenge_key=" + kKeys.challengeKey + "\nanswer_key=" + kKeys.answerKey +
                 "\niv=" + kKeys.vector + "\n");
    Play([](const std::string& a) { return std::vector<Piece>{{10ms, a}}; });
    EXPECT_TRUE(LcdCheckDevice(link, err));
    EXPECT_EQ(err, u"OK");
}

// A key file that group or others may read still works, and its warning reaches the caller
// (naming the file, never a key); one for the owner alone gives none.
TEST_F(CheckDeviceKeyFile, AFileOthersMayReadGivesTheCallerAWarning) {
    using std::filesystem::perms;
    struct Case {
        perms mode;
        bool warned;
    };
    const Case cases[] = {
        {perms::owner_read | perms::owner_write, false},                     // 0600
        {perms::owner_read | perms::owner_write | perms::group_read, true},  // 0640
        {perms::owner_read | perms::owner_write | perms::group_read | perms::others_read,
         true},                      // 0644
        {perms::owner_read, false},  // 0400
    };
    for (const Case& c : cases) {
        WriteKeyFile("challenge_key=" + kKeys.challengeKey + "\nanswer_key=" + kKeys.answerKey +
                     "\niv=" + kKeys.vector + "\n");
        std::filesystem::permissions(dir / "display-keys.conf", c.mode);
        Play([](const std::string& a) { return std::vector<Piece>{{10ms, a}}; });
        std::u16string warning = u"left over";
        EXPECT_TRUE(LcdCheckDevice(link, err, warning)) << static_cast<int>(c.mode);
        EXPECT_EQ(err, u"OK");
        if (c.warned) {
            EXPECT_NE(warning.find(u"display-keys.conf"), std::u16string::npos);
            EXPECT_NE(warning.find(u"chmod 600"), std::u16string::npos);
            for (const std::string& key : {kKeys.challengeKey, kKeys.answerKey, kKeys.vector}) {
                EXPECT_EQ(warning.find(std::u16string(key.begin(), key.end())),
                          std::u16string::npos);
            }
        } else {
            EXPECT_EQ(warning, u"") << static_cast<int>(c.mode);
        }
    }
}

// While the keys are in memory a crash leaves no core dump, which would put them on disk for
// whoever may read it; afterwards the process is as it was.
TEST_F(CheckDeviceKeyFile, WhileTheKeysAreHeldACrashLeavesNoCoreDump) {
    WriteKeyFile("challenge_key=" + kKeys.challengeKey + "\nanswer_key=" + kKeys.answerKey +
                 "\niv=" + kKeys.vector + "\n");
    ASSERT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);
    int duringTheExchange = -1;
    Play([&duringTheExchange](const std::string& a) {
        duringTheExchange = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
        return std::vector<Piece>{{10ms, a}};
    });
    EXPECT_TRUE(LcdCheckDevice(link, err));
    EXPECT_EQ(err, u"OK");
    EXPECT_EQ(duringTheExchange, 0);
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 1);
}

TEST_F(CheckDeviceKeyFile, MissingFileFailsNamingItBeforeTheLineIsTouched) {
    EXPECT_FALSE(LcdCheckDevice(link, err));
    EXPECT_NE(err.find(u"display-keys.conf"), std::u16string::npos);
    EXPECT_EQ(line.OpenCount(), 0);
    EXPECT_TRUE(line.Writes().empty());
}

TEST_F(CheckDeviceKeyFile, MalformedFileFailsNamingItBeforeTheLineIsTouched) {
    WriteKeyFile("challenge_key=short\nanswer_key=" + kKeys.answerKey + "\niv=" + kKeys.vector +
                 "\n");
    EXPECT_FALSE(LcdCheckDevice(link, err));
    EXPECT_NE(err.find(u"display-keys.conf"), std::u16string::npos);
    EXPECT_EQ(line.OpenCount(), 0);
}

TEST(MakeRandomString, SixteenLettersAndDigitsAndEveryOneOfThe62Occurs) {
    std::map<char, int> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string s = MakeRandomString(16, true, true, true);
        ASSERT_EQ(s.size(), 16u);
        for (const char c : s) {
            ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << int(c);
            ++seen[c];
        }
    }
    EXPECT_EQ(seen.size(), 62u);
    EXPECT_GT(seen['9'], 0);
}

TEST(MakeRandomString, DrawsAreUniformWithoutModuloBias) {
    // 256 mod 62 = 8: a plain byte % 62 would make A-H a quarter more frequent than the rest.
    std::array<long, 62> counts{};
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int i = 0; i < 40000; ++i) {
        for (const char c : MakeRandomString(16, true, true, true))
            ++counts[alphabet.find(c)];
    }
    double firstEight = 0, rest = 0;
    for (std::size_t i = 0; i < 62; ++i)
        (i < 8 ? firstEight : rest) += static_cast<double>(counts[i]);
    const double ratio = (firstEight / 8) / (rest / 54);
    EXPECT_NEAR(ratio, 1.0, 0.03);
}

TEST(MakeRandomString, AlphabetFollowsTheFlags) {
    for (const char c : MakeRandomString(200, false, true, false))
        EXPECT_TRUE(std::isdigit(c));
    for (const char c : MakeRandomString(200, true, false, false))
        EXPECT_TRUE(std::islower(c));
    for (const char c : MakeRandomString(200, false, false, true))
        EXPECT_TRUE(std::isupper(c));
    EXPECT_EQ(MakeRandomString(16, false, false, false), "");
    EXPECT_EQ(MakeRandomString(0, true, true, true), "");
    EXPECT_EQ(MakeRandomString(-3, true, true, true), "");
}

TEST(Aes, EncryptsTheCbcExampleOfTheStandard) {
    // The CBC-AES128 example: key 2b7e1516..., vector 00 01 .. 0f, first block.
    const std::string key = Hex("2b 7e 15 16 28 ae d2 a6 ab f7 15 88 09 cf 4f 3c");
    const std::string iv = Hex("00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f");
    const std::string plain =
        Hex("6b c1 be e2 2e 40 9f 96 e9 3d 7e 11 73 93 17 2a"
            " ae 2d 8a 57 1e 03 ac 9c 9e b7 6f ac 45 af 8e 51");
    const Result<std::string> hex = AesEncryptToHex(plain, key, iv, 0);
    ASSERT_TRUE(hex.ok());
    EXPECT_EQ(*hex, "7649ABAC8119B246CEE98E9B12E9197D5086CB9B507219EE95DB113A917678B2");
    const Result<std::string> back = AesDecryptFromHex(*hex, key, iv, 0);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, plain);
    const Result<std::string> lower =
        AesDecryptFromHex("7649abac8119b246cee98e9b12e9197d", key, iv, 0);
    ASSERT_TRUE(lower.ok());
    EXPECT_EQ(*lower, plain.substr(0, 16));
}

TEST(Aes, ShortDataAndShortKeysAreFilledWithZeroBytes) {
    const std::string iv(16, '\x01');
    const Result<std::string> shortData = AesEncryptToHex("abcde", "k", iv, 0);
    const Result<std::string> filled =
        AesEncryptToHex(std::string("abcde") + std::string(11, '\0'),
                        std::string("k") + std::string(15, '\0'), iv, 0);
    ASSERT_TRUE(shortData.ok());
    ASSERT_TRUE(filled.ok());
    EXPECT_EQ(*shortData, *filled);
    EXPECT_EQ(shortData->size(), 32u);
    // Only the first 16 bytes of a longer key text count for keySize 0.
    EXPECT_EQ(
        *AesEncryptToHex("abcde", std::string("k") + std::string(15, '\0') + "ignored", iv, 0),
        *filled);
    EXPECT_NE(*AesEncryptToHex("abcde", "k", iv, 2), *filled);  // 32-byte key
}

TEST(Aes, NonHexTextIsRefused) {
    const Result<std::string> r = AesDecryptFromHex("1G", "k", std::string(16, 'v'), 0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), u"Error: not a Hex String");
}

TEST(Aes, BytesToHexAesTakesTheFirstCountBytes) {
    EXPECT_EQ(BytesToHexAes(Hex("01 AB FF 00"), 2), "01AB");
    EXPECT_EQ(BytesToHexAes(Hex("01 AB"), 9), "01AB");
}

}  // namespace
}  // namespace zoptra
