/*
 * Checks that a display holds the expected keys, and offers the random text, AES and hexadecimal
 * helpers around that check. LcdCheckDevice reads the key file, cuts the keys to length and hands
 * them to CheckDeviceWithKeys. That one draws a challenge with MakeRandomString, sends it
 * encrypted, waits for the reply, decrypts it with the other key and compares the text with the
 * challenge. Failures come back as false plus errText.
 */
#include "protocol/LcdAuth.h"

#include <array>

#include "comm/Comm.h"
#include "core/BlockPad.h"
#include "core/Hex.h"
#include "core/KeyFile.h"
#include "core/Log.h"
#include "protocol/LcdPort.h"
#include "protocol/Messages.h"
#include "protocol/detail/Auth.h"
#include "protocol/detail/Crypto.h"
#include "protocol/detail/Exchange.h"

namespace zoptra {
namespace {

using namespace detail;

constexpr std::size_t kChallengeLength = 16;
// Three leading bytes, then the 32 bytes of ciphertext that are cut out with substr(3, 32) below.
constexpr std::size_t kAnswerReplyLength = 35;

// The key of keySize 0/1/2: the first 16/24/32 bytes of the text, filled up with 00 bytes.
std::string KeyOf(std::string_view keyText, int keySize) {
    // A keySize other than 1 or 2 falls to 16 bytes.
    const std::size_t bytes = keySize == 2 ? 32 : keySize == 1 ? 24 : 16;
    std::string key;
    key.reserve(bytes);  // one buffer: a string that grew would leave a copy behind
    key.assign(keyText.substr(0, bytes));
    key.resize(bytes, '\0');
    return key;
}

}  // namespace

std::string MakeRandomString(int length, bool lowerCase, bool digits, bool upperCase) {
    std::string alphabet;
    if (upperCase)
        alphabet += "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (lowerCase)
        alphabet += "abcdefghijklmnopqrstuvwxyz";
    if (digits)
        alphabet += "0123456789";
    if (alphabet.empty() || length < 1)
        return {};
    // Rejection sampling: bytes at or above the largest multiple of the alphabet size are drawn
    // again, so every character is equally likely.
    const unsigned n = static_cast<unsigned>(alphabet.size());
    // With all three sets n is 62, 256 % 62 is 8 and accepted is 248, so bytes 248 to 255 are
    // drawn again. Kept, they would make the first eight characters come up five times in 256
    // instead of four.
    const unsigned accepted = 256 - 256 % n;
    std::string text;
    text.reserve(static_cast<std::size_t>(length));
    std::array<unsigned char, 64> pool{};
    while (text.size() < static_cast<std::size_t>(length)) {
        // A generator failure on a later refill also discards the characters gathered so far, so a
        // caller gets the full length or nothing.
        if (!FillRandomBytes(pool.data(), pool.size()))
            return {};
        for (const unsigned char b : pool) {
            if (b >= accepted)
                continue;
            text.push_back(alphabet[b % n]);
            if (text.size() == static_cast<std::size_t>(length))
                break;
        }
    }
    return text;
}

Result<std::string> AesEncryptToHex(std::string_view data, std::string_view keyText,
                                    std::string_view vector, int keySize) {
    std::string blocks(data);
    // 20 bytes grow to 32, while 16 stay 16 and empty data stays empty. The added zeros carry no
    // mark, so after decryption they cannot be told from zeros that belonged to the data.
    if (blocks.size() % 16 != 0)
        blocks.resize(blocks.size() + 16 - blocks.size() % 16, '\0');
    Result<std::string> sealed = AesCbcEncrypt(KeyOf(keyText, keySize), vector, blocks);
    if (!sealed)
        return sealed;
    return Result<std::string>::Ok(BytesToHex(*sealed));
}

Result<std::string> AesDecryptFromHex(std::string_view hex, std::string_view keyText,
                                      std::string_view vector, int keySize) {
    Result<std::string> bytes = HexToBytes(hex);
    if (!bytes)
        return bytes;
    return AesCbcDecrypt(KeyOf(keyText, keySize), vector, *bytes);
}

std::string BytesToHexAes(std::string_view data, std::size_t count) {
    // substr shortens a count beyond the end of data, so a large count converts everything.
    return BytesToHex(data.substr(0, count));
}

namespace detail {

// Needs both keys at their final length already. A fresh challenge for each call means that a
// reply recorded earlier does not match.
bool CheckDeviceWithKeys(Line& line, const AuthKeys& keys, std::u16string& errText) {
    if (!OpenIfNeeded(line, errText))
        return false;
    CloseAfter closeAfter(line);
    const CommHandle port = line.display;

    const std::string challenge =
        MakeRandomString(static_cast<int>(kChallengeLength), true, true, true);
    // MakeRandomString reports a failing generator as empty text; going on would send a challenge
    // that is not random.
    if (challenge.size() != kChallengeLength) {
        errText = u"Check failed : no random source !";
        return false;
    }
    Result<std::string> sealed =
        AesCbcEncrypt(keys.challengeKey, keys.vector, PadBlock16(challenge, false));
    if (!sealed) {
        errText = u"Check failed : " + sealed.error() + u" !";
        return false;
    }
    const std::string command = msg::Authentication(*sealed);
    const ExchangeRule rule{
        .command = command,
        .settle = milliseconds(300),
        .limit = kLimit2592ms,
        .pause = milliseconds(100),
        .hangUpEnds = true,
        .complete = [](const std::string& reply) { return reply.size() >= kAnswerReplyLength; },
    };
    std::string reply;
    if (RunExchange(port, rule, reply, errText) != ExchangeEnd::Complete) {
        // Whatever ended the exchange, its own text in errText is replaced by the time-out text.
        errText = u"Check failed : Time out !";
        return false;
    }
    // The completion rule guarantees at least 35 bytes here, so offset 3 with 32 bytes is in
    // range.
    Result<std::string> answer =
        AesCbcDecrypt(keys.answerKey, keys.vector, std::string_view(reply).substr(3, 32));
    // A failed decryption stops at the first operand, so the missing value is not read; it gives
    // the same "Check failed !" as a wrong text.
    const bool good = answer && UnpadBlock16(*answer, false) == challenge;
    errText = good ? u"OK" : u"Check failed !";
    return good;
}

}  // namespace detail

bool LcdCheckDevice(Line& line, std::u16string& errText) {
    std::u16string keyFileWarning;
    return LcdCheckDevice(line, errText, keyFileWarning);
}

bool LcdCheckDevice(Line& line, std::u16string& errText, std::u16string& keyFileWarning) {
    keyFileWarning.clear();
    // From the key file's read to the end of the exchange the keys are in memory.
    const NoCoreDumps noCoreDumps;
    const Result<DisplayKeys> file = ReadKeyFile();
    if (!file) {
        errText = file.error();
        return false;
    }
    // A warning does not stop the check; it is logged and passed on, and the handshake still runs.
    if (!file->warning.empty()) {
        AddLog(file->warning);
        keyFileWarning = file->warning;
    }
    // Size 0 cuts or fills both keys to 16 bytes; the vector is passed on as the file gave it.
    const AuthKeys keys{KeyOf(file->challenge_key, 0), KeyOf(file->answer_key, 0), file->iv};
    return CheckDeviceWithKeys(line, keys, errText);
}

}  // namespace zoptra
