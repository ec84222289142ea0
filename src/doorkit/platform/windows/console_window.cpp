#include "doorkit/platform/windows/console_window.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string>

#include "doorkit/emu/emulator.h"
#include "doorkit/platform/local_terminal.h"

namespace doorkit {
namespace {

constexpr UINT kCp437 = 437;

// What the console was like before the door changed it. One console per process.
struct SavedConsole {
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  DWORD inputMode = 0;
  DWORD outputMode = 0;
  UINT inputCodePage = 0;
  UINT outputCodePage = 0;
  bool saved = false;
};
SavedConsole savedConsole;
std::atomic<bool> shellHasConsole{false};

void MakeRaw() {
  ::SetConsoleMode(savedConsole.input, ENABLE_EXTENDED_FLAGS);  // no line input, echo or Ctrl+C
  ::SetConsoleMode(savedConsole.output, ENABLE_PROCESSED_OUTPUT);
  ::SetConsoleCP(kCp437);
  ::SetConsoleOutputCP(kCp437);
}

struct KeyBytes {
  WORD virtualKey;
  const char* bytes;
};
constexpr std::array<KeyBytes, 22> kKeyBytes = {{
    {VK_UP, "\x1b[A"},     {VK_DOWN, "\x1b[B"},   {VK_RIGHT, "\x1b[C"},  {VK_LEFT, "\x1b[D"},
    {VK_HOME, "\x1b[H"},   {VK_END, "\x1b[F"},    {VK_INSERT, "\x1b[2~"}, {VK_DELETE, "\x1b[3~"},
    {VK_PRIOR, "\x1b[5~"}, {VK_NEXT, "\x1b[6~"},  {VK_F1, "\x1bOP"},     {VK_F2, "\x1bOQ"},
    {VK_F3, "\x1bOR"},     {VK_F4, "\x1bOS"},     {VK_F5, "\x1b[15~"},   {VK_F6, "\x1b[17~"},
    {VK_F7, "\x1b[18~"},   {VK_F8, "\x1b[19~"},   {VK_F9, "\x1b[20~"},   {VK_F10, "\x1b[21~"},
    {VK_F11, "\x1b[23~"},  {VK_F12, "\x1b[24~"},
}};

// The view is kept by the kit's own emulator and put into the console's cells directly: the
// PC attributes are the console's own (blink shows as a bright background, as on a DOS console
// without blinking), the characters are code page 437, and no console's handling of escape
// codes (or lack of it) can change what the sysop sees. It is drawn at the window's top-left.
class ConsoleWindow final : public Console {
 public:
  ConsoleWindow(HANDLE input, HANDLE output) : input_(input), output_(output), emulator_(view_) {}

  ~ConsoleWindow() override {
    if (shell_) ::CloseHandle(shell_);
  }

  std::size_t ReadKeys(std::span<unsigned char> into) override {
    if (shell_) return 0;  // the shell's keys
    while (pending_.size() < into.size()) {
      DWORD waiting = 0;
      if (!::GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0) break;
      std::array<INPUT_RECORD, 64> records{};
      DWORD read = 0;
      if (!::ReadConsoleInputA(input_, records.data(), std::min<DWORD>(waiting, records.size()), &read)) break;
      for (DWORD i = 0; i < read; ++i) {
        if (records[i].EventType != KEY_EVENT || !records[i].Event.KeyEvent.bKeyDown) continue;
        const std::string bytes = TerminalBytesOfKey(records[i].Event.KeyEvent);
        for (WORD n = std::max<WORD>(records[i].Event.KeyEvent.wRepeatCount, 1); n > 0; --n) pending_ += bytes;
      }
    }
    const std::size_t count = std::min(pending_.size(), into.size());
    std::copy_n(pending_.begin(), count, into.begin());
    pending_.erase(0, count);
    return count;
  }

  void Write(std::string_view bytes) override {
    emulator_.Feed(bytes);
    if (shell_) return;  // the shell's window until it ends; the view is drawn whole after
    CONSOLE_SCREEN_BUFFER_INFO window{};
    if (!::GetConsoleScreenBufferInfo(output_, &window)) return;
    std::array<CHAR_INFO, kScreenRows * kScreenColumns> cells{};
    for (std::size_t i = 0; i < cells.size(); ++i) {
      cells[i].Char.AsciiChar = static_cast<CHAR>(view_.cells[i].character);
      cells[i].Attributes = view_.cells[i].attribute;
    }
    const SHORT left = window.srWindow.Left, top = window.srWindow.Top;
    SMALL_RECT area{left, top, static_cast<SHORT>(left + kScreenColumns - 1), static_cast<SHORT>(top + kScreenRows - 1)};
    ::WriteConsoleOutputA(output_, cells.data(), COORD{kScreenColumns, kScreenRows}, COORD{0, 0}, &area);
    ::SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(left + view_.cursorColumn - 1),
                                              static_cast<SHORT>(top + view_.cursorRow - 1)});
  }

  // While the shell runs, waits end when it does.
  WaitHandle InputHandle() const override { return reinterpret_cast<WaitHandle>(shell_ ? shell_ : input_); }

  // For a remote caller the sysop's shell runs in the window while the door goes on serving
  // the caller (in local mode the kit runs it and waits).
  bool CanRunShell() const override { return true; }
  void StartShell() override {
    if (shell_) return;
    LendConsoleToShell();
    shell_ = StartShellProcess();
    if (!shell_) TakeConsoleBack();
  }
  bool ShellRunning() override {
    if (!shell_) return false;
    if (::WaitForSingleObject(shell_, 0) == WAIT_TIMEOUT) return true;
    ::CloseHandle(shell_);
    shell_ = nullptr;
    TakeConsoleBack();
    return false;
  }

 private:
  HANDLE input_;
  HANDLE output_;
  std::string pending_;  // key bytes read from the console and not yet taken
  Screen view_;          // what the console shows
  Emulator emulator_;
  HANDLE shell_ = nullptr;  // the sysop's shell while it runs for a remote caller
};

}  // namespace

std::string TerminalBytesOfKey(const KEY_EVENT_RECORD& key) {
  for (const KeyBytes& named : kKeyBytes)
    if (named.virtualKey == key.wVirtualKeyCode) return named.bytes;
  const char character = key.uChar.AsciiChar;
  if (character == 0) return "";
  const bool alt = (key.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  const bool ctrl = (key.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
  // Alt+letter as a terminal sends it: ESC and the letter. (AltGr is Ctrl+Alt: a character.)
  if (alt && !ctrl) return std::string("\x1b") + character;
  return std::string(1, character);
}

std::unique_ptr<Console> MakeConsoleWindow(HANDLE input, HANDLE output) {
  SavedConsole console{input, output};
  if (!::GetConsoleMode(input, &console.inputMode) || !::GetConsoleMode(output, &console.outputMode)) return nullptr;
  console.inputCodePage = ::GetConsoleCP();
  console.outputCodePage = ::GetConsoleOutputCP();
  console.saved = true;
  if (!savedConsole.saved) savedConsole = console;
  MakeRaw();
  return std::make_unique<ConsoleWindow>(input, output);
}

void RestoreTerminals() {
  if (!savedConsole.saved) return;
  ::SetConsoleMode(savedConsole.input, savedConsole.inputMode);
  ::SetConsoleMode(savedConsole.output, savedConsole.outputMode);
  ::SetConsoleCP(savedConsole.inputCodePage);
  ::SetConsoleOutputCP(savedConsole.outputCodePage);
}

void ClearConsoleWindow() {
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO window{};
  if (!::GetConsoleScreenBufferInfo(output, &window)) return;
  const COORD origin{0, window.srWindow.Top};
  const DWORD cells = static_cast<DWORD>(window.dwSize.X) * static_cast<DWORD>(window.dwSize.Y - window.srWindow.Top);
  DWORD done = 0;
  ::FillConsoleOutputCharacterA(output, ' ', cells, origin, &done);
  ::FillConsoleOutputAttribute(output, 0x07, cells, origin, &done);
  ::SetConsoleCursorPosition(output, origin);
}

void LendConsoleToShell() {
  shellHasConsole = true;
  RestoreTerminals();
}

void TakeConsoleBack() {
  if (savedConsole.saved) MakeRaw();
  shellHasConsole = false;
}

bool ShellHasConsole() { return shellHasConsole; }

}  // namespace doorkit
