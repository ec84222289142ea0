#pragma once
// The messages between the door and its sysop console. Each direction is one stream: the local
// view from the door, the sysop's keys from the console. A message is the byte NUL followed by
// one letter. NUL is no key (the kit reads none) and nothing the view draws (the renderer draws
// control characters in cells as spaces); on top of that each side takes every NUL out of the
// bytes it passes on, so nothing a caller types or the door shows can become a message.
#include <optional>
#include <string>
#include <string_view>

namespace doorkit::console_messages {

constexpr char kIntroducer = '\0';
constexpr char kRunShell = 'S';    // door to console: run the sysop's shell on your terminal
constexpr char kShellEnded = 'E';  // console to door: the shell has ended

std::string Message(char letter);
// `bytes` with every NUL taken out.
std::string WithoutIntroducers(std::string_view bytes);

// Takes the messages out of a stream read in pieces (a message may be split between two).
class MessageReader {
 public:
  // Consumes `bytes` up to the end of the first message, appending what lies before it to
  // `passed`; the message's letter, or nothing once `bytes` is used up without one.
  std::optional<char> Next(std::string_view& bytes, std::string& passed);

 private:
  bool afterIntroducer_ = false;
};

}  // namespace doorkit::console_messages
