#pragma once
// The mailer's side: a BinkleyTerm-style outbound. A file is sent by naming it in the
// destination's flow file, "^" before its absolute path (the mailer deletes it once sent).
#include <functional>
#include <string>

#include "league/ftn_address.h"

namespace league {

// Where the flow file and the busy flag of `to` lie, under the outbound folder `outbound` that
// serves zone `outboundZone`: NNNNnnnn (net and node in four hex digits each) in the outbound,
// or in "outbound.ZZZ" (three hex digits) for another zone; a point's in NNNNnnnn.pnt/0000pppp.
// `extension` is "flo" for the flow file, "bsy" for the busy flag.
std::string OutboundPath(const std::string& outbound, int outboundZone, const FtnAddress& to, const char* extension);

enum class Handed {
  kQueued,   // the flow file names the file
  kBusy,     // the mailer (or another program) holds the destination's busy flag
  kFailed,   // the outbound or the flow file cannot be written
};

// Writes the file (`write`, which makes `path`) and adds "^path" to the destination's flow
// file, made where there is none; a flow file that names the file already is left as it is.
// Never while another program's busy flag is there: the destination's busy flag is made
// (exclusively) for the moment of the writes, as mailers do, and removed again.
Handed QueueForMailer(const std::string& outbound, int outboundZone, const FtnAddress& to, const std::string& path,
                      const std::function<bool()>& write);

}  // namespace league
