/*
 * Checks the keyed hash against known digests, covering short keys, keys and data longer than the
 * 64-byte SHA-256 block, non-ASCII text and data with a zero byte. Table rows supply key, data and
 * expected digest, while small helpers build the binary keys.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/helpers/qorv_hmac.h"

namespace {

using Qorv::QorvCore::Scripts::Cryptography::QorvHmac;

struct HmacCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::string key;
    // Keys and data are std::string rather than C strings because they carry raw bytes such as
    // 0xaa and keep an explicit length.
    std::string data;
    const char* expected;
};

class HmacTable : public ::testing::TestWithParam<HmacCase> {};

// The comparison is by exact text, so upper-case hex digits would fail even for the right hash.
TEST_P(HmacTable, GivesThePublishedLowerCaseDigest) {
    EXPECT_EQ(QorvHmac::Hash(GetParam().key, GetParam().data), GetParam().expected);
}

std::string Bytes(size_t count, char value) {
    return std::string(count, value);
}

// Gives the 25 bytes 0x01 to 0x19 in rising order.
std::string CountingKey() {
    std::string key;
    for (char c = 0x01; c <= 0x19; ++c)
        key.push_back(c);
    return key;
}

// RFC 4231 test cases 1-4, 6 and 7 (case 5 tests truncated output, which is not offered).
INSTANTIATE_TEST_SUITE_P(
    Rfc4231, HmacTable,
    ::testing::Values(
        HmacCase{"Empty", "", "",
                 "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
        HmacCase{"Case1", Bytes(20, '\x0b'), "Hi There",
                 "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        HmacCase{"Case2", "Jefe", "what do ya want for nothing?",
                 "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        HmacCase{"Case3", Bytes(20, '\xaa'), Bytes(50, '\xdd'),
                 "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        HmacCase{"Case4", CountingKey(), Bytes(50, '\xcd'),
                 "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        HmacCase{"Case6LongKey", Bytes(131, '\xaa'),
                 "Test Using Larger Than Block-Size Key - Hash Key First",
                 "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        HmacCase{"Case7LongKeyAndData", Bytes(131, '\xaa'),
                 "This is a test using a larger than block-size key and a larger than "
                 "block-size data. The key needs to be hashed before being used by the HMAC "
                 "algorithm.",
                 "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        HmacCase{"Utf8Text", "ключ", "данные",
                 "735e97ea09bca778813114ffb283c41115d47dabf70d31e857b29f089cd7a3b2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HmacTest, DataWithZeroBytesIsHashedWhole) {
    // The explicit length 3 keeps the zero and the "b"; built from the literal alone, the string
    // would end at "a" and both hashes would be of the same data.
    const std::string with_zero("a\0b", 3);
    EXPECT_NE(QorvHmac::Hash("key", with_zero), QorvHmac::Hash("key", "a"));
}

}  // namespace
