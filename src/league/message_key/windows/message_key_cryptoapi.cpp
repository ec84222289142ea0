#include <algorithm>
#include <vector>

#include "league/message_key/message_key.h"

// windows.h in full brings the CryptoAPI's wincrypt.h.
#include <windows.h>

namespace league {
namespace {

// The handles of one computation, released in reverse order.
struct HmacHandles {
  HCRYPTPROV provider = 0;
  HCRYPTKEY key = 0;
  HCRYPTHASH hash = 0;
  ~HmacHandles() {
    if (hash) ::CryptDestroyHash(hash);
    if (key) ::CryptDestroyKey(key);
    if (provider) ::CryptReleaseContext(provider, 0);
  }
};

}  // namespace

std::optional<MessageTag> HmacSha256(std::string_view key, std::string_view message) {
  HmacHandles h;
  if (!::CryptAcquireContextW(&h.provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return std::nullopt;
  // The key goes in as a plain-text blob; CRYPT_IPSEC_HMAC_KEY lets it be of any length, and a
  // key longer than SHA-256's block is hashed first, as HMAC defines.
  struct BlobHeader {
    BLOBHEADER header;
    DWORD size;
  };
  std::vector<unsigned char> blob(sizeof(BlobHeader) + key.size());
  BlobHeader head{{PLAINTEXTKEYBLOB, CUR_BLOB_VERSION, 0, CALG_RC2}, static_cast<DWORD>(key.size())};
  std::copy_n(reinterpret_cast<const unsigned char*>(&head), sizeof head, blob.begin());
  std::copy(key.begin(), key.end(), blob.begin() + sizeof head);
  const bool imported = ::CryptImportKey(h.provider, blob.data(), static_cast<DWORD>(blob.size()), 0,
                                         CRYPT_IPSEC_HMAC_KEY, &h.key);
  SecureZeroMemory(blob.data(), blob.size());
  if (!imported) return std::nullopt;
  if (!::CryptCreateHash(h.provider, CALG_HMAC, h.key, 0, &h.hash)) return std::nullopt;
  HMAC_INFO info{};
  info.HashAlgid = CALG_SHA_256;
  if (!::CryptSetHashParam(h.hash, HP_HMAC_INFO, reinterpret_cast<const BYTE*>(&info), 0)) return std::nullopt;
  if (!::CryptHashData(h.hash, reinterpret_cast<const BYTE*>(message.data()), static_cast<DWORD>(message.size()), 0))
    return std::nullopt;
  MessageTag tag{};
  DWORD size = static_cast<DWORD>(tag.size());
  if (!::CryptGetHashParam(h.hash, HP_HASHVAL, tag.data(), &size, 0) || size != tag.size()) return std::nullopt;
  return tag;
}

bool TagsEqual(const MessageTag& a, const MessageTag& b) {
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace league
