// The cryptographic backend of this system (OpenSSL on Linux, CNG on Windows) against the
// published CBC examples for AES (NIST SP 800-38A, F.2.1 to F.2.6), and its random bytes.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "core/Hex.h"
#include "protocol/detail/Crypto.h"

namespace zoptra {
namespace {

std::string Bytes(std::string_view hex) {
    const Result<std::string> bytes = HexToBytes(hex);
    EXPECT_TRUE(bytes.ok()) << hex;
    return bytes.ok() ? bytes.value() : std::string();
}

constexpr std::string_view kVector = "000102030405060708090A0B0C0D0E0F";
constexpr std::string_view kPlain =
    "6BC1BEE22E409F96E93D7E117393172AAE2D8A571E03AC9C9EB76FAC45AF8E51"
    "30C81C46A35CE411E5FBC1191A0A52EFF69F2445DF4F9B17AD2B417BE66C3710";

struct CbcExample {
    const char* name;
    std::string_view key;
    std::string_view cipher;
};

const CbcExample kExamples[] = {
    {"AES128", "2B7E151628AED2A6ABF7158809CF4F3C",
     "7649ABAC8119B246CEE98E9B12E9197D5086CB9B507219EE95DB113A917678B2"
     "73BED6B8E3C1743B7116E69E222295163FF1CAA1681FAC09120ECA307586E1A7"},
    {"AES192", "8E73B0F7DA0E6452C810F32B809079E562F8EAD2522C6B7B",
     "4F021DB243BC633D7178183A9FA071E8B4D9ADA9AD7DEDF4E5E738763F69145A"
     "571B242012FB7AE07FA9BAAC3DF102E008B0E27988598881D920A9E64F5615CD"},
    {"AES256", "603DEB1015CA71BE2B73AEF0857D77811F352C073B6108D72D9810A30914DFF4",
     "F58C4C04D6E5F1BA779EABFB5F7BFBD69CFC4E967EDB808D679F777BC6702C7D"
     "39F23369A9D9BACFA530E26304231461B2EB05E2C39BE9FCDA6C19078C6A9D1B"},
};

class CbcExamples : public testing::TestWithParam<CbcExample> {};

TEST_P(CbcExamples, EncryptAndDecryptAsPublished) {
    const CbcExample& c = GetParam();
    const std::string key = Bytes(c.key);
    const std::string vector = Bytes(kVector);
    const Result<std::string> sealed = detail::AesCbcEncrypt(key, vector, Bytes(kPlain));
    ASSERT_TRUE(sealed.ok());
    EXPECT_EQ(BytesToHex(*sealed), c.cipher);
    const Result<std::string> opened = detail::AesCbcDecrypt(key, vector, Bytes(c.cipher));
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(BytesToHex(*opened), kPlain);
    // The chain starts again from the vector each call: block 1 alone and the same call twice.
    const Result<std::string> first =
        detail::AesCbcEncrypt(key, vector, Bytes(kPlain.substr(0, 32)));
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(BytesToHex(*first), c.cipher.substr(0, 32));
    EXPECT_EQ(detail::AesCbcEncrypt(key, vector, Bytes(kPlain)).value(), *sealed);
    // Block 2 with block 1's cipher text as its vector: the chaining itself.
    const Result<std::string> second =
        detail::AesCbcEncrypt(key, Bytes(c.cipher.substr(0, 32)), Bytes(kPlain.substr(32, 32)));
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(BytesToHex(*second), c.cipher.substr(32, 32));
}

INSTANTIATE_TEST_SUITE_P(Published, CbcExamples, testing::ValuesIn(kExamples),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Crypto, RefusesWrongSizesWithAReason) {
    const std::string key(16, 'k');
    const std::string vector(16, 'v');
    struct Case {
        const char* what;
        std::string key, vector, data;
    } cases[] = {
        {"key of 15", std::string(15, 'k'), vector, std::string(16, 'd')},
        {"key of 17", std::string(17, 'k'), vector, std::string(16, 'd')},
        {"vector of 15", key, std::string(15, 'v'), std::string(16, 'd')},
        {"data of 17", key, vector, std::string(17, 'd')},
    };
    for (const Case& c : cases) {
        const Result<std::string> sealed = detail::AesCbcEncrypt(c.key, c.vector, c.data);
        const Result<std::string> opened = detail::AesCbcDecrypt(c.key, c.vector, c.data);
        EXPECT_FALSE(sealed.ok()) << c.what;
        EXPECT_FALSE(opened.ok()) << c.what;
        EXPECT_FALSE(sealed.error().empty()) << c.what;
    }
    // No data is whole blocks too: nothing in, nothing out.
    const Result<std::string> none = detail::AesCbcEncrypt(key, vector, "");
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(*none, "");
}

TEST(Crypto, RandomBytesTakeEveryValueAndDoNotRepeat) {
    std::string a(65536, '\0');
    std::string b(65536, '\0');
    ASSERT_TRUE(detail::FillRandomBytes(reinterpret_cast<unsigned char*>(a.data()), a.size()));
    ASSERT_TRUE(detail::FillRandomBytes(reinterpret_cast<unsigned char*>(b.data()), b.size()));
    EXPECT_NE(a, b);
    // Each of the 256 values is missed by 64 Ki fair bytes with a chance of about e^-256.
    const std::set<char> values(a.begin(), a.end());
    EXPECT_EQ(values.size(), 256u);
    EXPECT_TRUE(detail::FillRandomBytes(nullptr, 0));
}

}  // namespace
}  // namespace zoptra
