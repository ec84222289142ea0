// The kit's status line in rows 24 and 25 of the local view; never sent to the caller. Page 1
// shows the caller, page 2 the program's title and the sysop's keys.
#include <cstdio>

#include "doorkit/session/session_internal.h"

namespace doorkit {
namespace {

constexpr unsigned char kStatusAttribute = 0x70;  // black on grey
constexpr unsigned char kTitleAttribute = 0x1F;   // bright white on blue

void PutRow(Screen& view, int row, std::string_view text, unsigned char attribute) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    const auto at = static_cast<std::size_t>(column - 1);
    view.At(row, column) = Cell{at < text.size() ? static_cast<unsigned char>(text[at]) : static_cast<unsigned char>(' '), attribute};
  }
}

}  // namespace

void DrawStatusLine(Screen& view) {
  if (!doorControl.statusLineOn) return;
  char row24[128];
  char row25[128];
  if (Kit().session.statusPage == 1) {
    PutRow(view, 24, doorControl.statusTitle.view(), kTitleAttribute);
    PutRow(view, 25, " Alt+C chat  Alt+J shell  Alt+H hang up  Alt+D to BBS  Up/Down time  F1/F2 page",
           kStatusAttribute);
    return;
  }
  std::snprintf(row24, sizeof row24, " %-35.35s  %-25.25s  Node %d", doorControl.callerName.c_str(),
                doorControl.callerLocation.c_str(), doorControl.node);
  const char* line = doorControl.localMode ? "Local" : (doorControl.userUtf8 ? "UTF-8" : "CP437");
  std::snprintf(row25, sizeof row25, " Time left: %3d min   Security: %-5d  %-5s  %-4s   F2: keys", 
                MinutesLeft(), doorControl.securityLevel, line,
                doorControl.userRip ? "RIP" : (doorControl.userAvatar ? "AVT" : (doorControl.userAnsi ? "ANSI" : "TTY")));
  PutRow(view, 24, row24, kStatusAttribute);
  PutRow(view, 25, row25, kStatusAttribute);
}

}  // namespace doorkit
