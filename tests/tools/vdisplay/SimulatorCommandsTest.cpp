// The display's answers to the commands and queries, and the settings they leave behind.

#include <openssl/evp.h>

#include "core/SettingsJson.h"
#include "tests/tools/vdisplay/SimulatorFixture.h"

namespace zoptra::test {
namespace {

using std::chrono::milliseconds;

TEST_F(SimulatorTest, IdentifiesWithItsModelNameAndAZeroByte) {
    const char* names[] = {"TQ410--MKA", "TQ410--MKB", "TQ410-MKC", "TQ410-MKD",
                           "TQ630--MK",  "TQ410-MK",   "TQ630-MK"};
    for (const char* name : names) {
        Make(name);
        EXPECT_EQ(Send(Bytes({0x02, 0x07, 0x16, 0x01})), std::string(name) + std::string(1, '\0'))
            << name;
    }
}

TEST_F(SimulatorTest, ReportsItsVersionAsBigEndianBytes) {
    struct Case {
        unsigned version;
        std::string reply;
    } cases[] = {{14, Bytes({0x0E})}, {0, Bytes({0x00})}, {300, Bytes({0x01, 0x2C})}};
    for (const auto& c : cases) {
        Make("TQ410-MK", {}, 9600, c.version);
        EXPECT_EQ(Send(Bytes({0x02, 0x07, 0x16, 0x02})), c.reply) << c.version;
    }
}

TEST_F(SimulatorTest, EchoCommandsComeBackUnchangedAndSetTheirField) {
    struct Case {
        std::string command;
        std::int32_t TDisplayInfo::*colour;
        std::int32_t rgb565;
    } cases[] = {
        {Bytes({0x02, 0x07, 0x0B, 0xFF, 0x00, 0x00}), &TDisplayInfo::tp_font_rgb_565, 0xF800},
        {Bytes({0x02, 0x07, 0x0C, 0x00, 0xFF, 0x00}), &TDisplayInfo::tp_back_rgb_565, 0x07E0},
        {Bytes({0x02, 0x07, 0x0E, 0x00, 0x00, 0xFF}), &TDisplayInfo::font_Foreground_color_565,
         0x001F},
        {Bytes({0x02, 0x07, 0x0F, 0x12, 0x34, 0x56}), &TDisplayInfo::font_Background_color_565,
         0x11AA},
        {Bytes({0x02, 0x07, 0x10, 0xFF, 0xFF, 0xFF}), &TDisplayInfo::bm_font_rgb_565, 0xFFFF},
        {Bytes({0x02, 0x07, 0x11, 0x80, 0x80, 0x80}), &TDisplayInfo::bm_back_rgb_565, 0x8410},
    };
    for (const auto& c : cases) {
        Make("TQ410-MKC");
        EXPECT_EQ(Send(c.command), c.command);
        EXPECT_EQ(sim().Settings().*c.colour, c.rgb565);
    }
}

TEST_F(SimulatorTest, HeaderModeAndLineModeAreEchoed) {
    Make("TQ410-MK");
    EXPECT_EQ(Send(Bytes({0x02, 0x07, 0x09})), Bytes({0x02, 0x07, 0x09}));
    EXPECT_EQ(sim().Settings().tp_mode, 9);
    EXPECT_EQ(Send(Bytes({0x02, 0x07, 0x0A})), Bytes({0x02, 0x07, 0x0A}));
    EXPECT_EQ(sim().Settings().tp_mode, 10);
    EXPECT_EQ(Send(Bytes({0x02, 0x07, 0x14, 0x02})), Bytes({0x02, 0x07, 0x14, 0x02}));
    EXPECT_EQ(sim().Settings().line_mode, 2);
}

TEST_F(SimulatorTest, AnEchoSplitAcrossFeedsComesOnceComplete) {
    Make("TQ410-MK");
    EXPECT_EQ(Send(Bytes({0x02, 0x07, 0x0B})), "");
    EXPECT_EQ(Send(Bytes({0x01, 0x02, 0x03})), Bytes({0x02, 0x07, 0x0B, 0x01, 0x02, 0x03}));
}

struct SilentCase {
    const char* what;
    std::string bytes;
    std::function<int(const TDisplayInfo&)> field;
    int expected;
};

TEST_F(SimulatorTest, CommandsWithoutReplyKeepWhatTheySet) {
    const SilentCase cases[] = {
        {"scroll flags", Bytes({0x02, 0x07, 0x16, 0x09, 0x07}),
         [](const TDisplayInfo& s) { return s.temp2; }, 7},
        {"play selection", Bytes({0x02, 0x07, 0x28, 0x02, 0x01}),
         [](const TDisplayInfo& s) { return s.pic_reg; }, 0x0201},
        {"standby", Bytes({0x02, 0x07, 0x1C, 0x78}),
         [](const TDisplayInfo& s) { return s.into_lun_bo; }, 120},
        {"interval", Bytes({0x02, 0x07, 0x1B, 0x05}),
         [](const TDisplayInfo& s) { return s.lun_time; }, 5},
        {"command set 12", Bytes({0x02, 0x43, 0x31, 0x32}),
         [](const TDisplayInfo& s) { return s.Comm_No; }, 12},
        {"command set 3", Bytes({0x02, 0x43, 0x33}),
         [](const TDisplayInfo& s) { return s.Comm_No; }, 3},
        {"command set AUTO", Bytes({0x02, 0x43, 0x31, 0x34}),
         [](const TDisplayInfo& s) { return s.Comm_No; }, 255},
        {"baud rate 4", Bytes({0x02, 0x42, 0x34}),
         [](const TDisplayInfo& s) { return s.Baud_Rate; }, 4},
        {"code page", Bytes({0x02, 0x06, 0x15}),
         [](const TDisplayInfo& s) { return s.Expand_Char_No; }, 21},
        {"code page, second form", Bytes({0x1B, 0x74, 0x11}),
         [](const TDisplayInfo& s) { return s.Expand_Char_No; }, 17},
        {"character set", Bytes({0x02, 0x05, 0x03}),
         [](const TDisplayInfo& s) { return s.Char_No; }, 3},
        {"character set, second form", Bytes({0x1B, 0x52, 0x0C}),
         [](const TDisplayInfo& s) { return s.Char_No; }, 12},
        {"brightness 20 %", Bytes({0x1F, 0x58, 0x01}),
         [](const TDisplayInfo& s) { return s.back_light; }, 6},
        {"brightness 100 %", Bytes({0x1F, 0x58, 0x04}),
         [](const TDisplayInfo& s) { return s.back_light; }, 3},
    };
    for (const auto& c : cases) {
        Make("TQ410-MK");
        EXPECT_EQ(Send(c.bytes), "") << c.what;
        EXPECT_EQ(c.field(sim().Settings()), c.expected) << c.what;
        EXPECT_FALSE(sim().WaitsForGap()) << c.what;
    }
}

TEST_F(SimulatorTest, WelcomeLinesEndAtTheirZeroByte) {
    Make("TQ410-MK");
    Send(Bytes({0x02, 0x07, 0x16, 0x06}) + "HELLO" + Bytes({0x00}) +
         Bytes({0x02, 0x07, 0x16, 0x07}) + "WORLD" + Bytes({0x00}));
    EXPECT_EQ(sim().Settings().wel_mess1, "HELLO");
    EXPECT_EQ(sim().Settings().wel_mess2, "WORLD");
}

TEST_F(SimulatorTest, MainTextAndCommandSetOneEndAtAPause) {
    Make("TQ410-MK");
    Send(Bytes({0x02, 0x07, 0x18}) + "PRICE 1.99");
    EXPECT_TRUE(sim().WaitsForGap());
    sim().LineQuiet(milliseconds(5));
    EXPECT_NE(sim().Settings().main_str, "PRICE 1.99");
    sim().LineQuiet(milliseconds(25));
    EXPECT_EQ(sim().Settings().main_str, "PRICE 1.99");

    Send(Bytes({0x02, 0x43, 0x31}));
    EXPECT_TRUE(sim().WaitsForGap());
    sim().LineQuiet(milliseconds(25));
    EXPECT_EQ(sim().Settings().Comm_No, 1);
}

TEST_F(SimulatorTest, ConfigurationAnswerIsTheJsonOfWhatWasSetEndingInZero) {
    Make("TQ410-MKB");
    Send(Bytes({0x02, 0x07, 0x16, 0x06}) + "LINE ONE \xE9" + Bytes({0x00}));
    Send(Bytes({0x02, 0x07, 0x0B, 0xFF, 0x00, 0x00}));
    Send(Bytes({0x02, 0x07, 0x28, 0x03, 0xFF}));
    const std::string answer = Send(Bytes({0x02, 0x07, 0x16, 0x05}));
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(answer.back(), '\0');
    EXPECT_EQ(answer.find('\0'), answer.size() - 1);

    TDisplayInfo read;
    ASSERT_TRUE(ReadSettingsJson(SettingsBytesToText(answer), read).ok());
    EXPECT_EQ(read.wel_mess1, "LINE ONE \xE9");
    EXPECT_EQ(read.tp_font_rgb_565, 0xF800);
    EXPECT_EQ(read.pic_reg, 0x03FF);
    EXPECT_EQ(read.Comm_No, 255);  // untouched defaults come along
    EXPECT_EQ(read.lun_time, 1);
}

TEST_F(SimulatorTest, DirectTextCursorAndClearChangeTheScreen) {
    Make("TQ410-MK");
    Send(Bytes({0x1F, 0x24, 0x05, 0x02}) + "ABC");
    EXPECT_EQ(sim().Screen().text, "ABC");
    EXPECT_EQ(sim().Screen().cursorColumn, 5);
    EXPECT_EQ(sim().Screen().cursorRow, 2);
    Send(Bytes({0x0C}));
    EXPECT_EQ(sim().Screen().text, "");
    Send(Bytes({0x02, 0x07, 0x1A, 0x03}));
    EXPECT_EQ(sim().Screen().pictureShown, 3);
    Send(Bytes({0x02, 0x07, 0x1E, 0x02, 0x04}) + "https://x" + Bytes({0x00}));
    EXPECT_TRUE(sim().Screen().qrShown);
    EXPECT_EQ(sim().Screen().qrAlignment, 2);
    EXPECT_EQ(sim().Screen().qrPicture, 4);
    EXPECT_EQ(sim().Screen().qrText, "https://x");
}

TEST_F(SimulatorTest, BothClearBytesEmptyTheScreen) {
    for (int clear : {0x0C, 0x18}) {
        Make("TQ410-MK");
        Send("TEXT" + Bytes({0x02, 0x07, 0x1A, 0x01}));
        Send(Bytes({clear}));
        EXPECT_EQ(sim().Screen().text, "") << clear;
        EXPECT_EQ(sim().Screen().pictureShown, 0) << clear;
    }
}

TEST_F(SimulatorTest, QrPictureIsTakenAs4608BytesBetweenStartAndEnd) {
    Make("TQ410--MKA");
    std::string bitmap(4608, '\0');
    for (std::size_t i = 0; i < bitmap.size(); ++i) {
        bitmap[i] = static_cast<char>(i % 3 == 0 ? 0x02 : 0xFF);  // command bytes inside data
    }
    Send(Bytes({0x02, 0x07, 0x19, 0x03, 0x00}));
    for (std::size_t at = 0; at < bitmap.size(); at += 256) {
        Send(bitmap.substr(at, 256));
    }
    Send(Bytes({0x02, 0x07, 0x19, 0x00}));
    EXPECT_TRUE(sim().Screen().qrShown);
    EXPECT_EQ(sim().Screen().qrAlignment, 3);
    EXPECT_EQ(sim().Screen().qrBitmap, bitmap);
}

TEST_F(SimulatorTest, BaudRateCommandSwitchesAtOnceAndSurvivesARestart) {
    Make("TQ410-MK", {}, 9600);
    Send(Bytes({0x02, 0x42, 0x32}));  // code 2: 38400
    EXPECT_EQ(sim().LineBaud(), 38400u);
    Send(Bytes({0x02, 0x07, 0x04, 0x00, 0x01, 0xC2, 0x00}));  // link speed 115200
    EXPECT_EQ(sim().LineBaud(), 115200u);
    Send(Bytes({0x02, 0x1D, 0xAA, 0x55}));
    EXPECT_EQ(sim().LineBaud(), 38400u);  // the link speed is forgotten, the setting is not
    EXPECT_EQ(sim().Settings().Baud_Rate, 2);
    EXPECT_EQ(sim().Screen().restarts, 1);
}

TEST_F(SimulatorTest, FactoryResetBringsBackTheSettingsItStartedWith) {
    Make("TQ410-MK", {}, 19200);
    Send(Bytes({0x02, 0x42, 0x34}));
    Send(Bytes({0x02, 0x07, 0x1C, 0x10}));
    Send(Bytes({0x02, 0x07, 0x15, 0x27, 0x27}));
    EXPECT_EQ(sim().Settings().Baud_Rate, 1);
    EXPECT_EQ(sim().Settings().into_lun_bo, 0);
    EXPECT_EQ(sim().LineBaud(), 19200u);
}

// The tool's half of the handshake, written here with OpenSSL directly.
std::string Cbc(const std::string& data, const std::string& key, const std::string& iv,
                bool encrypt) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr,
                      reinterpret_cast<const unsigned char*>(key.data()),
                      reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    std::string out(data.size() + 16, '\0');
    int n = 0;
    int m = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    EVP_CipherUpdate(ctx, o, &n, reinterpret_cast<const unsigned char*>(data.data()),
                     static_cast<int>(data.size()));
    EVP_CipherFinal_ex(ctx, o + n, &m);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(n + m));
    return out;
}

TEST_F(SimulatorTest, AuthenticationAnswerIsTheChallengeUnderTheAnswerKey) {
    const std::string challenge = "Zq7Xw0aB9cD1eF2g";
    const std::string padded = challenge + std::string(16, '\x10');
    const DisplayKeys keys = TestKeys();
    const std::string command =
        Bytes({0x02, 0x07, 0x13}) + Cbc(padded, keys.challenge_key, keys.iv, true);

    for (bool wrongKeys : {false, true}) {
        DisplayFaults faults;
        faults.wrongKeys = wrongKeys;
        Make("TQ410-MK", faults);
        const std::string reply = Send(command);
        ASSERT_EQ(reply.size(), 35u);
        const std::string opened = Cbc(reply.substr(3, 32), keys.answer_key, keys.iv, false);
        EXPECT_EQ(opened == padded, !wrongKeys);
    }
}

TEST_F(SimulatorTest, AChallengeSealedWithOtherKeysStillGetsAFullAnswer) {
    const DisplayKeys keys = TestKeys();
    const std::string padded = std::string("0123456789abcdef") + std::string(16, '\x10');
    Make("TQ410-MK");
    const std::string reply =
        Send(Bytes({0x02, 0x07, 0x13}) + Cbc(padded, "SomeOtherKey0000", keys.iv, true));
    ASSERT_EQ(reply.size(), 35u);
    EXPECT_NE(Cbc(reply.substr(3, 32), keys.answer_key, keys.iv, false), padded);
}

TEST_F(SimulatorTest, UnderstoodBytesGiveTheSameAnswersWhateverTheirPieces) {
    const std::string script =
        Bytes({0x02, 0x07, 0x16, 0x01}) + Bytes({0x02, 0x07, 0x0E, 0x10, 0x20, 0x30}) +
        Bytes({0x02, 0x07, 0x16, 0x06}) + "WELCOME" + Bytes({0x00}) + Bytes({0x1F, 0x58, 0x02}) +
        Bytes({0x02, 0x43, 0x31, 0x30}) + Bytes({0x02, 0x07, 0x16, 0x05});
    Make("TQ410-MKD");
    const std::string whole = Send(script);
    const TDisplayInfo afterWhole = sim().Settings();

    Make("TQ410-MKD");
    std::string bytewise;
    for (char c : script) {
        bytewise += Send(std::string(1, c));
    }
    EXPECT_EQ(bytewise, whole);
    EXPECT_EQ(sim().Settings(), afterWhole);
    EXPECT_EQ(afterWhole.Comm_No, 10);
}

TEST_F(SimulatorTest, JunkIsSkippedAndAnOverlongMessageDoesNotBlockTheLine) {
    Make("TQ410-MK");
    std::string junk = Bytes({0x00, 0x01, 0x03, 0x02, 0x99, 0x1F, 0x00});
    junk += Bytes({0x02, 0x07, 0x16, 0x06}) + std::string(2000, 'x');  // never terminated
    Send(junk);
    EXPECT_EQ(Send(Bytes({0x02, 0x07, 0x16, 0x01})), std::string("TQ410-MK") + '\0');
    EXPECT_GT(sim().Counters().dropped, 0u);
}

TEST_F(SimulatorTest, AfterAnyNoiseAndALongPauseItAnswersAgain) {
    // Noise with many command bytes in it, from a fixed seed so that a failure repeats.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<unsigned char>(seed >> 24);
    };
    const unsigned char common[] = {0x02, 0x07, 0x16, 0x05, 0x10, 0x19, 0x27, 0x00, 0x0A, 'A'};
    for (int round = 0; round < 20; ++round) {
        Make(std::string(kVirtualModelNames[static_cast<std::size_t>(round) % 7]));
        for (int piece = 0; piece < 200; ++piece) {
            std::string noise;
            for (int i = next() % 40; i > 0; --i) {
                const unsigned char r = next();
                noise += static_cast<char>(r < 128 ? common[r % sizeof common] : next());
            }
            sim().Feed(noise);
            if (next() < 40) {
                sim().LineQuiet(milliseconds(25));
            }
        }
        sim().LineQuiet(DisplaySimulator::kTransferGiveUp);
        const std::string name = sim().ModelName() + '\0';
        const std::string answer = Send(Bytes({0x02, 0x07, 0x16, 0x01}));
        ASSERT_GE(answer.size(), name.size()) << round;
        EXPECT_EQ(answer.substr(answer.size() - name.size()), name) << round;
    }
}

}  // namespace
}  // namespace zoptra::test
