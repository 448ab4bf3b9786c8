/*
 * Makes the random ids, secrets and link codes of cloud accounts, with the hashing and shape
 * checks that go with them. Each New function draws on RandomBytes, and its length and alphabet
 * must stay in step with the function that checks or normalises the same text. Nothing is kept
 * between calls.
 */
#include "server/cloud_secrets.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <stdexcept>

namespace kindling::cloud_secrets {
namespace {

constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

Bytes RandomBytes(std::size_t count) {
  Bytes out(count);
  // Any result but 1 means the buffer can't be used as random.
  if (RAND_bytes(out.data(), static_cast<int>(out.size())) != 1) throw std::runtime_error("the random source failed");
  return out;
}

std::string Hex(const Bytes& bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out += "0123456789abcdef"[b >> 4];
    out += "0123456789abcdef"[b & 15];
  }
  return out;
}

std::string Base64Url(const Bytes& bytes) {
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (std::uint8_t b : bytes) {
    // Old bits shift out at the top harmlessly: at most 12 are still waiting to be written.
    buffer = (buffer << 8) | b;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += kBase64Url[(buffer >> bits) & 63];
    }
  }
  // 32 bytes are 256 bits: 42 characters take 252, and the last 4 bits are padded with two zeros
  // into the 43rd. No "=" is added.
  if (bits > 0) out += kBase64Url[(buffer << (6 - bits)) & 63];
  return out;
}

std::string NewAccountId() { return Hex(RandomBytes(16)); }

bool IsAccountId(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    // Capitals are refused because Hex writes small letters, so an account has a single spelling.
    if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
  }
  return true;
}

std::string NewSecret() { return Base64Url(RandomBytes(32)); }

bool IsSecret(std::string_view text) {
  if (text.size() != 43) return false;
  for (char c : text) {
    if (std::string_view(kBase64Url).find(c) == std::string_view::npos) return false;
  }
  return true;
}

Digest SaltedHash(const Bytes& salt, std::string_view text) {
  Digest out{};
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  const bool done = context && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(context, salt.data(), salt.size()) == 1 &&
                    EVP_DigestUpdate(context, text.data(), text.size()) == 1 && EVP_DigestFinal_ex(context, out.data(), nullptr) == 1;
  // Freed before the throw so a failure leaks nothing; a null context is allowed here.
  EVP_MD_CTX_free(context);
  if (!done) throw std::runtime_error("the hash failed");
  return out;
}

// The comparison takes equally long wherever the digests differ.
bool SameDigest(const Digest& a, const Digest& b) { return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0; }

std::string NewLinkCode() {
  static_assert(kLinkAlphabet.size() == 32, "a byte's low five bits pick a character without bias");
  std::string code;
  for (std::uint8_t b : RandomBytes(kLinkLength)) code += kLinkAlphabet[b & 31];
  return code;
}

std::string NormalLinkCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == '-') continue;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A ninth character is refused before it is appended, just like one outside the alphabet; a
    // code that is too short fails at the end.
    if (kLinkAlphabet.find(upper) == std::string_view::npos || code.size() == kLinkLength) return {};
    code += upper;
  }
  return code.size() == kLinkLength ? code : std::string();
}

}  // namespace kindling::cloud_secrets
