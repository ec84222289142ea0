// Any bytes as a drop file of any format: the reader gives details or a reason, never a crash,
// and the details stay within what a drop file can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "doorkit/dropfile/drop_file.h"

using doorkit::dropfile::CustomField;
using doorkit::dropfile::CustomLayout;
using doorkit::dropfile::DropFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first byte picks the format; for the custom format the second gives the layout's length
  // and the next bytes its fields.
  const auto format = static_cast<DropFormat>(data[0] % 9);
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  CustomLayout layout;
  if (format == DropFormat::kCustom) {
    const std::size_t lines = static_cast<unsigned char>(bytes[0]) % 40;
    bytes.remove_prefix(1);
    for (std::size_t i = 0; i < lines && !bytes.empty(); ++i) {
      layout.lines.push_back(static_cast<CustomField>(static_cast<unsigned char>(bytes[0]) % 25));
      bytes.remove_prefix(1);
    }
  }
  const auto result = doorkit::dropfile::ParseDropFile(format, bytes, &layout);
  if (result.info.has_value() == !result.error.empty()) std::abort();  // details or a reason, not both
  if (result.info && result.info->callerName.size() > bytes.size()) std::abort();
  return 0;
}
