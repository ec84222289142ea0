#pragma once
// What the line to the caller keeps: the keys typed ahead, the decoders of both sides, the
// output not yet sent and what the local console shows.
#include <cstdint>
#include <string>
#include <vector>

#include "doorkit/input/caller_input_filter.h"
#include "doorkit/input/key_queue.h"
#include "doorkit/input/local_key_decoder.h"
#include "doorkit/input/utf8_key_decoder.h"
#include "doorkit/platform/wait.h"
#include "doorkit/render/terminal_view.h"

namespace doorkit {

struct LineState {
  KeyQueue keys;          // keys for the program, both sides, in order of arrival
  KeyQueue localPending;  // local keys not yet offered to the sysop's hot keys
  LocalKeyDecoder localDecoder;
  CallerInputFilter callerFilter;
  Utf8KeyDecoder callerText;  // the keys of a caller whose terminal takes UTF-8

  std::string pendingOutput;  // bytes for the caller, in the line's encoding, not yet written
  // Since when output the caller has not read (kept by the line, or held by the system) has not
  // moved (-1: none, or it is moving): a caller who reads nothing for the inactivity limit is gone.
  std::int64_t outputStalledSinceMs = -1;
  std::size_t sentUnread = 0;  // what the system held for the caller at the last look
  bool waitingForRoom = false;  // the program waits for the line to take its output
  bool carrierLost = false;     // the session ends because the caller is gone
  int cursorQueries = 0;        // cursor position queries sent to the caller's terminal

  TerminalView localView;  // what the local console shows now, fitted to its terminal

  // The last read found the line gone (keys that came before are still being read): waits no
  // longer watch its descriptor, which stays readable at the end of input.
  bool lineGone = false;
  std::vector<WaitHandle> waitHandles;  // more handles every wait watches
  bool exiting = false;              // DoorExit is under way
};

}  // namespace doorkit
