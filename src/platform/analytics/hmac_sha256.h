// HMAC-SHA256 of a message under a key, as 64 lowercase hex digits (OpenSSL's libcrypto). Signs
// each analytics batch; the collector checks it with the same function.
#pragma once
#include <string>
#include <string_view>

namespace bl {

std::string hmac_sha256_hex(std::string_view key, std::string_view message);
// Compares two signatures in time that does not depend on where they differ.
bool signatures_equal(std::string_view a, std::string_view b);

}  // namespace bl
