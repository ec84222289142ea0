/*
 * Works out where a destination's files lie in the outbound and adds a file to its flow file while
 * holding its busy flag. QueueForMailer takes both paths from OutboundPath, so the flag and the
 * flow file belong to the same destination.
 */
#include "league/outbound.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "doorkit/files.h"
#include "doorkit/shared_files.h"

namespace league {
namespace {

std::string Hex(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, static_cast<unsigned>(value));
  return text;
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool NamesAlready(const std::optional<std::string>& text, std::string_view line) {
  if (!text) return false;
  for (std::size_t at = 0; at < text->size();) {
    std::size_t end = text->find('\n', at);
    if (end == std::string::npos) end = text->size();
    std::string_view got(text->data() + at, end - at);
    // Lines ending in CR LF and in LF alone both match, and only a whole line counts, so a longer
    // path with the same beginning is another file.
    if (!got.empty() && got.back() == '\r') got.remove_suffix(1);
    if (got == line) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

std::string OutboundPath(const std::string& outbound, int outboundZone, const FtnAddress& to, const char* extension) {
  std::string folder = outbound;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  // For 2:250/10 under an outbound of zone 2 the flow file is 00fa000a.flo; for 3:250/10 the same
  // name lies in the folder with ".003" added. Point 1 of 2:250/10 gives
  // 00fa000a.pnt/00000001.flo.
  if (to.zone != outboundZone) folder += "." + Hex(to.zone, 3);
  const std::string stem = Hex(to.net, 4) + Hex(to.node, 4);
  if (to.point != 0) return folder + "/" + stem + ".pnt/" + Hex(to.point, 8) + "." + extension;
  return folder + "/" + stem + "." + extension;
}

Handed QueueForMailer(const std::string& outbound, int outboundZone, const FtnAddress& to, const std::string& path,
                      const std::function<bool()>& write) {
  const std::string flow = OutboundPath(outbound, outboundZone, to, "flo");
  const std::string busy = OutboundPath(outbound, outboundZone, to, "bsy");
  if (!DoorMakeFolders(Folder(flow))) return Handed::kFailed;
  const DoorSharedOpen held = DoorTryOpenSharedFile(busy, {.write = true, .create = true, .exclusive = true});
  // An existing flag means someone else is at work, so nothing is written and the flag is left to
  // its owner.
  if (held.result == DoorFileResult::kExists || held.result == DoorFileResult::kBusy) return Handed::kBusy;
  if (!held) return Handed::kFailed;
  const std::string line = "^" + path;
  // A flow file that another program left without its last line end gets one first.
  const auto text = DoorReadFile(flow, std::size_t{1} << 20);
  const std::string before = text && !text->empty() && text->back() != '\n' ? "\r\n" : "";
  // The file is written before the flow file names it; when `write` fails, the flow file stays
  // untouched.
  const bool written = write() && (NamesAlready(text, line) || DoorAppendToFile(flow, before + line + "\r\n"));
  // The flag goes after a failed write too, or the destination would stay busy for later runs.
  held.file->Close();
  DoorRemoveFile(busy);
  return written ? Handed::kQueued : Handed::kFailed;
}

}  // namespace league
