/*
 * Checks the telnet codec as a pure byte transformer, with no socket: tables of input go in, and
 * the data, the replies and what the codec learnt of the caller are compared. Decode feeds a list
 * of reads to one codec and gathers both outputs, so a command cut between reads tests the state
 * the codec carries over. Each table row starts with a new codec, because agreed and refused
 * options are remembered. Rows for the serving end call StartServing first, since the window and
 * terminal type count only when they were asked for.
 */
#include "doorkit/line/telnet_codec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace doorkit {
namespace {

// Plain char, so that S can put these straight into a string; Decode casts the bytes to unsigned
// char on their way into the codec.
constexpr char IAC = '\xff';
constexpr char DONT = '\xfe';
constexpr char DO = '\xfd';
constexpr char WONT = '\xfc';
constexpr char WILL = '\xfb';
constexpr char SB = '\xfa';
constexpr char SE = '\xf0';
constexpr char BINARY = 0;
// <termios.h> defines ECHO as a macro, so including that header above this line would break the
// declaration.
constexpr char ECHO = 1;
constexpr char SGA = 3;
constexpr char TTYPE = 24;
constexpr char NAWS = 31;

// Takes single bytes because many sequences hold a zero, which would end a string built from a
// plain literal.
std::string S(std::initializer_list<char> bytes) { return std::string(bytes); }
std::string Times(int count, const std::string& bytes) {
  std::string out;
  for (int i = 0; i < count; ++i) out += bytes;
  return out;
}

struct Decoded {
  std::string data;
  std::string replies;
};

// Feeds the reads one after another, as they came off the socket.
Decoded Decode(TelnetCodec& codec, const std::vector<std::string>& reads) {
  Decoded out;
  // Both outputs are appended to, so the result is the sum over the reads, wherever the cuts fall.
  for (const std::string& read : reads)
    codec.Decode({reinterpret_cast<const unsigned char*>(read.data()), read.size()}, out.data, out.replies);
  return out;
}

TEST(TelnetCodec, StripsCommandsAndFoldsLineEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::string data;
  };
  // Expected literals such as "a\xff" "b" are in two parts because a hex escape would swallow the
  // b. In the CR rows a CR takes one following NUL or LF with it, even from the next read:
  // "\r\r\n" gives "\r\r". In the last row IAC IAC is a doubled 255 inside the sub-negotiation, so
  // the y after it is still dropped and only k, after IAC SE, is data.
  const Case cases[] = {
      {"plain", {"hello"}, "hello"},
      {"IAC IAC", {S({'a', IAC, IAC, 'b'})}, "a\xff" "b"},
      {"IAC IAC split", {S({'a', IAC}), S({IAC, 'b'})}, "a\xff" "b"},
      {"two-byte commands", {S({'x', IAC, '\xf1', 'y', IAC, '\xf9', 'z'})}, "xyz"},
      {"option split", {S({'1', IAC}), S({DONT}), S({NAWS, '2'})}, "12"},
      {"sub-negotiation", {S({'a', IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE, 'b'})}, "ab"},
      {"sub-negotiation split", {S({'a', IAC, SB, TTYPE, 0}), S({'A', 'N', 'S', 'I', IAC}), S({SE, 'b'})}, "ab"},
      {"255 inside a sub-negotiation", {S({IAC, SB, NAWS, 0, IAC, IAC, 0, 25, IAC, SE, 'k'})}, "k"},
      {"CR NUL", {S({'a', '\r', 0, 'b'})}, "a\rb"},
      {"CR LF", {"a\r\nb"}, "a\rb"},
      {"CR, then NUL in the next read", {"a\r", S({0, 'b'})}, "a\rb"},
      {"CR CR LF", {"\r\r\n"}, "\r\r"},
      {"a lone LF stays", {"\n"}, "\n"},
      // Past its cap a sub-negotiation is dropped up to its end, however long, never taken as keys.
      {"a sub-negotiation past its cap", {S({IAC, SB, TTYPE}) + std::string(600, 'x') + S({IAC, SE}) + "ok"}, "ok"},
      {"four megabytes of one", {S({IAC, SB, TTYPE}), std::string(4 << 20, 'x'), S({IAC, IAC, 'y', IAC, SE, 'k'})}, "k"},
  };
  for (const auto& c : cases) {
    TelnetCodec codec;
    EXPECT_EQ(Decode(codec, c.reads).data, c.data) << c.name;
  }
}

TEST(TelnetCodec, AnswersTheCallersRequestsOnce) {
  struct Case {
    std::string request;
    std::string reply;
  };
  // A reply is due only when an option changes state or is refused for the first time. DO ECHO
  // then DONT ECHO changes it twice and draws WILL, then WONT; a repeated request draws nothing,
  // which keeps two telnet ends from answering each other for ever.
  const Case cases[] = {
      {S({IAC, DO, BINARY}), S({IAC, WILL, BINARY})},
      {S({IAC, DO, ECHO}), S({IAC, WILL, ECHO})},
      {S({IAC, DO, SGA}), S({IAC, WILL, SGA})},
      {S({IAC, WILL, BINARY}), S({IAC, DO, BINARY})},
      {S({IAC, WILL, SGA}), S({IAC, DO, SGA})},
      {S({IAC, WILL, ECHO}), S({IAC, DONT, ECHO})},  // the door echoes, the terminal must not
      {S({IAC, DO, TTYPE}), S({IAC, WONT, TTYPE})},
      {S({IAC, WILL, NAWS}), S({IAC, DONT, NAWS})},
      {S({IAC, DONT, ECHO}), ""},  // never agreed: nothing to take back
      {S({IAC, WONT, SGA}), ""},
      {S({IAC, DO, ECHO, IAC, DO, ECHO}), S({IAC, WILL, ECHO})},  // agreed already: no loop
      // Refused already: asking again changes nothing, and draws no answer.
      {Times(350'000, S({IAC, DO, TTYPE})), S({IAC, WONT, TTYPE})},
      {Times(3, S({IAC, WILL, NAWS})), S({IAC, DONT, NAWS})},
      {S({IAC, WILL, ECHO, IAC, WONT, ECHO, IAC, WILL, ECHO}), S({IAC, DONT, ECHO})},
      {S({IAC, DO, ECHO, IAC, DONT, ECHO}), S({IAC, WILL, ECHO, IAC, WONT, ECHO})},
      {S({IAC, WILL, SGA, IAC, WONT, SGA}), S({IAC, DO, SGA, IAC, DONT, SGA})},
  };
  for (const auto& c : cases) {
    TelnetCodec codec;
    const Decoded out = Decode(codec, {c.request});
    EXPECT_EQ(out.replies, c.reply) << testing::PrintToString(c.request);
    EXPECT_EQ(out.data, "");
  }
}

TEST(TelnetCodec, AsTheServerEndAsksForCharacterModeAndTakesTheAnswersWithoutLooping) {
  const std::string asked =
      S({IAC, WILL, ECHO, IAC, WILL, SGA, IAC, WILL, BINARY, IAC, DO, SGA, IAC, DO, BINARY, IAC, DO, NAWS, IAC, DO, TTYPE});
  struct Case {
    const char* name;
    std::string answers;
    std::string replies;
  };
  // An answer to the codec's own request must draw no reply, whether it agrees or refuses. Only a
  // change after that does: DO, DONT, DONT gives a single WONT.
  const Case cases[] = {
      {"a client that agrees", S({IAC, DO, ECHO, IAC, DO, SGA, IAC, DO, BINARY, IAC, WILL, SGA, IAC, WILL, BINARY}), ""},
      {"agreeing twice", S({IAC, DO, ECHO, IAC, DO, ECHO}), ""},
      {"a client that refuses", S({IAC, DONT, ECHO, IAC, WONT, SGA, IAC, DONT, BINARY}), ""},
      // After the refusal the option is off: a later request is a new one and is answered once.
      {"refused, then asked for", S({IAC, DONT, ECHO, IAC, DO, ECHO, IAC, DO, ECHO}), S({IAC, WILL, ECHO})},
      {"agreed, then turned off", S({IAC, DO, ECHO, IAC, DONT, ECHO, IAC, DONT, ECHO}), S({IAC, WONT, ECHO})},
      {"the client offers to echo", S({IAC, WILL, ECHO}), S({IAC, DONT, ECHO})},
  };
  for (const auto& c : cases) {
    TelnetCodec codec;
    std::string requests;
    codec.StartServing(requests);
    EXPECT_EQ(requests, asked) << c.name;
    requests.clear();
    // A second start must be silent, as these options have been asked for already.
    codec.StartServing(requests);
    EXPECT_EQ(requests, "") << c.name << ": asked once";
    EXPECT_EQ(Decode(codec, {c.answers}).replies, c.replies) << c.name;
  }
}

TEST(TelnetCodec, TheServerEndLearnsTheCallersWindow) {
  struct Case {
    const char* name;
    bool serving;
    std::string reads;
    std::optional<WindowSize> window;
  };
  // The payload is two 16-bit numbers, high byte first: 0, 80, 0, 24 is 80 columns by 24 rows. A
  // 255 travels doubled and counts as one byte, so 0, IAC, IAC, 0, 25 is 255 by 25. Three bytes
  // give no window, nor does an overlong payload, even though it begins with a valid size.
  const Case cases[] = {
      {"80 x 24", true, S({IAC, WILL, NAWS, IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE}), WindowSize{80, 24}},
      {"a 255 doubled", true, S({IAC, WILL, NAWS, IAC, SB, NAWS, 0, IAC, IAC, 0, 25, IAC, SE}), WindowSize{255, 25}},
      {"resized", true, S({IAC, WILL, NAWS, IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE, IAC, SB, NAWS, 0, 120, 0, 40, IAC, SE}),
       WindowSize{120, 40}},
      {"too short", true, S({IAC, WILL, NAWS, IAC, SB, NAWS, 0, 80, 0, IAC, SE}), std::nullopt},
      {"too long", true, S({IAC, WILL, NAWS, IAC, SB, NAWS, 0, 80, 0, 24}) + std::string(600, 0) + S({IAC, SE}),
       std::nullopt},
      {"refused", true, S({IAC, WONT, NAWS, IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE}), std::nullopt},
      {"not asked for", false, S({IAC, WILL, NAWS, IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE}), std::nullopt},
  };
  for (const auto& c : cases) {
    TelnetCodec codec;
    std::string requests;
    if (c.serving) codec.StartServing(requests);
    const Decoded out = Decode(codec, {c.reads});
    EXPECT_EQ(out.data, "") << c.name;
    const auto window = codec.CallerWindow();
    // Has to stop the test on a mismatch, because the comparisons below read c.window whenever the
    // codec has a window.
    ASSERT_EQ(window.has_value(), c.window.has_value()) << c.name;
    if (window) {
      EXPECT_EQ(window->columns, c.window->columns) << c.name;
      EXPECT_EQ(window->rows, c.window->rows) << c.name;
    }
  }
}

TEST(TelnetCodec, TheServerEndAsksForTheTerminalTypeOnceTheClientAgreesAndKeepsIt) {
  // The byte after TTYPE tells the two messages apart: 1 asks for the name, 0 carries it.
  const std::string send = S({IAC, SB, TTYPE, 1, IAC, SE});
  const std::string is = S({IAC, SB, TTYPE, 0, 'x', 't', 'e', 'r', 'm', IAC, SE});
  struct Case {
    const char* name;
    bool serving;
    std::vector<std::string> reads;
    std::string replies;
    std::string type;
  };
  const std::string longName(60, 'A');
  // The question goes out once, on the client's WILL; the name itself draws no further reply. A
  // name is kept only after that agreement, without its control characters and cut at 40 of the 60
  // sent here.
  const Case cases[] = {
      {"agrees, then names it", true, {S({IAC, WILL, TTYPE}), is}, send, "xterm"},
      {"split across reads", true, {S({IAC, WILL}), S({TTYPE, IAC, SB, TTYPE, 0, 'x', 't'}), S({'e', 'r', 'm', IAC}), S({SE})},
       send, "xterm"},
      {"refuses", true, {S({IAC, WONT, TTYPE}), is}, "", ""},
      {"not asked for", false, {S({IAC, WILL, TTYPE}), is}, S({IAC, DONT, TTYPE}), ""},
      {"control characters dropped", true,
       {S({IAC, WILL, TTYPE}), S({IAC, SB, TTYPE, 0, 'v', '\x1b', 't', '\n', '1', '0', '0', IAC, SE})}, send, "vt100"},
      {"a name too long is cut", true, {S({IAC, WILL, TTYPE}), S({IAC, SB, TTYPE, 0}) + longName + S({IAC, SE})}, send,
       std::string(40, 'A')},
  };
  for (const auto& c : cases) {
    TelnetCodec codec;
    std::string requests;
    if (c.serving) codec.StartServing(requests);
    const Decoded out = Decode(codec, c.reads);
    EXPECT_EQ(out.data, "") << c.name;
    EXPECT_EQ(out.replies, c.replies) << c.name;
    EXPECT_EQ(codec.CallerTerminalType(), c.type) << c.name;
  }
}

TEST(TelnetCodec, DoublesIacOnOutput) {
  std::string out;
  // Needs no codec object, as doubling depends on no state. Each of the three 255s becomes two, so
  // five bytes become eight.
  TelnetCodec::Encode(S({'a', IAC, 'b', IAC, IAC}), out);
  EXPECT_EQ(out, S({'a', IAC, IAC, 'b', IAC, IAC, IAC, IAC}));
}

}  // namespace
}  // namespace doorkit
