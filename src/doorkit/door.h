#pragma once
// The door kit: one caller's session on a BBS door, as the programs see it.
//
// All kit state lives in the one DoorControl object `doorControl`; the programs fill its
// switches and hooks before DoorInit and read the caller's details after it. The Door...
// operations act on it. Positions count from 1 (row, column); colours are PC attributes
// (background * 16 + foreground).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "doorkit/fixed_text.h"
#include "doorkit/keys.h"
#include "doorkit/seams.h"

namespace doorkit {
struct KitState;  // the kit's own working state (kit_state.h)
}

using DoorHook = void (*)();
using DoorTextHook = void (*)(const char* text);
using DoorKeywordHook = void (*)(const char* keyword, const char* value);
using DoorConfigReader = void (*)();

// Bits of DoorControl::disableFlags.
constexpr uint32_t kDoorDisableNamePrompt = 0x0001;  // no local prompt for the caller's name
constexpr uint32_t kDoorDisableTimeLimit = 0x0002;   // the caller's time limit is not enforced

// Size of a DoorSaveScreen buffer: 80 x 25 cells of character and attribute, then the cursor
// and the colour.
constexpr int kDoorScreenBufferSize = 4004;

struct DoorControl {
  DoorControl();
  ~DoorControl();
  DoorControl(DoorControl&&) noexcept;
  DoorControl& operator=(DoorControl&&) noexcept;

  // Set by the program before DoorInit.
  FixedText<40> programName;
  DoorHook chatHook = nullptr;
  DoorHook beforeShellHook = nullptr;
  DoorHook afterShellHook = nullptr;
  DoorTextHook timeMessageHook = nullptr;
  DoorConfigReader configReader = nullptr;
  DoorKeywordHook configKeywordHook = nullptr;
  // The keywords configKeywordHook takes (upper case): a keyword neither the kit nor these name
  // is warned about as unknown. Empty: the kit calls no keyword unknown.
  std::vector<std::string> programKeywords;
  // The program's own settings for -DIAGNOSE, as lines of the report ("  Games a day:   5\n").
  std::string (*diagnoseHook)() = nullptr;
  FixedText<255> configFileName{"door.cfg"};
  bool forceLocal = false;
  uint32_t disableFlags = 0;

  // The caller, the system and the line; filled by DoorParseCommandLine and DoorInit.
  FixedText<35> callerName;
  FixedText<35> callerHandle;
  FixedText<25> callerLocation;
  FixedText<39> sysopFullName{"Sysop"};
  FixedText<39> bbsName;
  int node = 1;
  int securityLevel = 0;
  long baudRate = 0;
  bool localMode = false;
  bool userAnsi = false;
  bool userAvatar = false;
  bool userRip = false;
  bool userUtf8 = false;  // the caller's terminal takes UTF-8 rather than CP437 bytes

  // Session switches and texts.
  bool pauseEachPage = true;
  FixedText<80> statusTitle;
  FixedText<80> chatEndedText{"Chat mode ended."};
  bool chatActive = false;
  DoorKey chatKey = doorkey::Alt('C');
  int inactivitySeconds = 200;  // 0: no inactivity limit
  bool statusLineOn = true;

  // Where the program also writes its standings for the web (-HTMLBULLETIN, -JSONBULLETIN);
  // empty: not written.
  std::string htmlBulletin;
  std::string jsonBulletin;

  // Which side the last key read came from: true the local keyboard (or sysop console).
  bool lastInputLocal = false;

  std::unique_ptr<doorkit::KitState> kit;
};

extern DoorControl doorControl;

// Session.
void DoorParseCommandLine(int argc, char** argv);
void DoorInit();
[[noreturn]] void DoorExit(int errorlevel, bool hangUp);
void DoorAutodetect(uint32_t flags);
void DoorKernel();
void DoorSleep(int32_t milliseconds);
void DoorReadConfig();  // the kit's configuration reader, for DoorControl::configReader
// The kit's clock: the system's, or the one a test installed. Programs take the time from it so
// that tests can set it.
doorkit::Clock& DoorClock();
// A failure the sysop must act on, said with what and why: in the kit's log, and on standard
// error unless that is a terminal (the caller's or the sysop's screen).
void DoorReportToSysop(const char* message);
// An event for the kit's log only (a caller turned away, and why).
void DoorLogEvent(const char* text);
// From the configKeywordHook: the value of the line being read is a mistake, read as the text
// says ("'lots' is no number; read as 0"). The kit names the file, the line and the keyword,
// logs it, writes it to standard error unless that is a terminal, and -DIAGNOSE lists it.
void DoorConfigWarning(const char* text);
// The kit's log file as configured (LogFileName, DOOR.LOG without it), whether or not logging
// is on: the program writes no other file under its name.
const char* DoorLogFileName();

// Keys.
char DoorGetKey(bool wait);                 // a character from either side, or 0 when none waits
char DoorGetAnswer(const char* allowedKeys);  // waits for one of the keys, case ignored
void DoorClearKeyBuffer();

// Output to both screens.
void DoorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DoorDisplay(const char* bytes, int length, bool localEcho);
void DoorDisplayEmulated(const char* text, int length, bool send);
bool DoorSendFile(const char* path);
void DoorPutChar(char character);
void DoorRepeat(char character, int count);
void DoorClearScreen();
void DoorClearLine();
void DoorSetCursor(int row, int column);
void DoorSetColour(int foreground, int background);
void DoorSetAttrib(int attribute);
void DoorSaveScreen(unsigned char* buffer);  // kDoorScreenBufferSize bytes
void DoorRestoreScreen(const unsigned char* buffer);
void DoorGetText(int left, int top, int right, int bottom, unsigned char* buffer);
void DoorPutText(int left, int top, int right, int bottom, const unsigned char* buffer);
void DoorScroll(int left, int top, int right, int bottom, int lines, int flags);

// Field editing on the local screen. `mask`: '#' takes a digit, '*' any printable character.
// Flag 4 edits the existing text rather than starting empty.
void DoorEditString(char* text, const char* mask, int row, int column, int normalAttribute,
                    int highlightAttribute, char blank, int flags);
constexpr int kDoorEditKeepText = 4;
