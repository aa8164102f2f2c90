#pragma once
// HMAC-SHA256 signatures for server exchanges.
// Hash(key, data): the HMAC-SHA256 of the UTF-8 bytes of `data` keyed with the UTF-8 bytes of
// `key` (std::string holds UTF-8 as it is), as 64 lower-case hexadecimal characters. The key is
// a secret: it is never logged. A failure of the crypto library throws std::runtime_error; the
// library's objects are released on every path. Thread-safe.
#include <string>
#include <string_view>

namespace Qorv::QorvCore::Scripts::Cryptography {

class QorvHmac {
public:
    static std::string Hash(std::string_view key, std::string_view data);
};

}  // namespace Qorv::QorvCore::Scripts::Cryptography
