#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kindling {

// Ids, secrets and link codes from the operating system's cryptographic random source, and the
// salted hashes the server keeps in place of secrets. Nothing here logs.
namespace cloud_secrets {

using Bytes = std::vector<std::uint8_t>;
using Digest = std::array<std::uint8_t, 32>;

// Throws std::runtime_error when the random source fails (never falls back to a weaker one).
Bytes RandomBytes(std::size_t count);
std::string Hex(const Bytes& bytes);
std::string Base64Url(const Bytes& bytes);  // no padding

// 128 random bits as 32 lower-case hex digits.
std::string NewAccountId();
bool IsAccountId(std::string_view text);
// 256 random bits as 43 base64url characters.
std::string NewSecret();
bool IsSecret(std::string_view text);

// SHA-256 of salt + text.
Digest SaltedHash(const Bytes& salt, std::string_view text);
// Equal contents, in a time that does not depend on where they differ.
bool SameDigest(const Digest& a, const Digest& b);

// The characters of link codes: no 0/O, 1/I, so a code read aloud or off a screen is typed right.
inline constexpr std::string_view kLinkAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr std::size_t kLinkLength = 8;
// Eight characters of kLinkAlphabet (40 random bits), without the dash it is shown with.
std::string NewLinkCode();
// A code as typed ("abcd-2345", "ABCD2345") in its stored form, or empty when it cannot be one.
std::string NormalLinkCode(std::string_view typed);

}  // namespace cloud_secrets
}  // namespace kindling
