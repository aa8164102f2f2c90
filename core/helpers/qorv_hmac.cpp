/*
 * Computes a keyed SHA-256 digest through OpenSSL's EVP_MAC interface and returns it as hex text.
 * Hash fetches the algorithm, makes a context from it, then runs init, update and final, in that
 * order. A failed step ends in Fail, which throws, so no partial digest is returned.
 */
#include "core/helpers/qorv_hmac.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace Qorv::QorvCore::Scripts::Cryptography {
namespace {

// Lets unique_ptr free the OpenSSL handle, so it is released when Fail throws as well.
struct MacDeleter {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextDeleter {
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

[[noreturn]] void Fail(const char* step) {
    throw std::runtime_error(std::string("HMAC-SHA256 failed: ") + step);
}

}  // namespace

std::string QorvHmac::Hash(std::string_view key, std::string_view data) {
    std::unique_ptr<EVP_MAC, MacDeleter> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (!mac) Fail("no HMAC implementation");
    std::unique_ptr<EVP_MAC_CTX, MacContextDeleter> context(EVP_MAC_CTX_new(mac.get()));
    if (!context) Fail("cannot create a context");

    // A writable array, because the parameter constructor takes a non-const char pointer; the size
    // 0 passed there makes OpenSSL measure the string itself.
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end(),
    };
    // An empty key still needs a valid pointer: a null key means "keep the current key".
    static const unsigned char kNoKey = 0;
    const auto* key_bytes =
        key.empty() ? &kNoKey : reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_MAC_init(context.get(), key_bytes, key.size(), params) != 1) Fail("init");
    const auto* data_bytes =
        data.empty() ? &kNoKey : reinterpret_cast<const unsigned char*>(data.data());
    if (EVP_MAC_update(context.get(), data_bytes, data.size()) != 1) Fail("update");
    std::array<unsigned char, 32> result{};
    size_t length = 0;
    // SHA-256 yields 32 bytes, so a different length counts as a failure too.
    if (EVP_MAC_final(context.get(), result.data(), &length, result.size()) != 1 ||
        length != result.size())
        Fail("final");

    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(result.size() * 2);
    // High nibble first: byte 0x3F becomes "3f", and 0x05 keeps its leading zero as "05".
    for (unsigned char byte : result) {
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0x0F]);
    }
    return hex;
}

}  // namespace Qorv::QorvCore::Scripts::Cryptography
