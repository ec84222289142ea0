// The door's command line: options start with "-" or "/", case ignored. DoorInit applies
// what is stored here.
#include <array>
#include <string>
#include <string_view>

#include "doorkit/ascii_text.h"
#include "doorkit/dropfile/text_fields.h"
#include "doorkit/input/utf8_key_decoder.h"
#include "doorkit/kit_internal.h"
#include "doorkit/platform/console_link.h"
#include "doorkit/platform/files.h"
#include "doorkit/platform/process.h"
#include "doorkit/session/session_internal.h"

namespace doorkit {
namespace {

// How many of the following words an option uses up. kOneValue takes exactly one, kWords joins
// words up to the next thing that looks like an option, kOptionalNumber takes one if it is there,
// and kOptionalNo takes the next word only when it is 0, N, 1 or Y.
enum class Takes { kNothing, kOneValue, kWords, kOptionalNo, kOptionalNumber };

// One row of the option table, which drives both the parsing and the help list. Unused name slots
// stay empty and are skipped. A row without a meaning works but is not listed.
struct OptionSpec {
  std::array<std::string_view, 5> names;  // upper case, without the "-" or "/"
  Takes takes;
  std::string_view argument;  // for the help list
  std::string_view meaning;
  // Null marks an option that prints something and ends the door; the parser must test for that
  // before it calls this.
  void (*apply)(CommandLineOptions& options, const std::string& value);
  // Checks only the form of the word that follows, before it is taken; bringing it into range is
  // left to `apply`.
  bool (*accepts)(std::string_view value) = nullptr;  // none: any text
};

// A whole number, a sign allowed: "1O" or "%T" is none.
bool IsNumber(std::string_view value) {
  value = dropfile::Trim(value);
  // One sign at most is dropped: "-5" passes, while "-" alone leaves nothing and fails.
  if (!value.empty() && (value[0] == '-' || value[0] == '+')) value.remove_prefix(1);
  return !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos;
}

// "COM" alone is what a batch file with an empty port setting passes: no port.
bool IsPort(std::string_view value) {
  // Kept in a named string because the views passed to IsNumber point into it. "com2" becomes
  // "COM2" and its "2" is checked; a bare "1" is checked whole.
  const std::string upper = AsciiUpperCase(dropfile::Trim(value));
  if (upper == "COM") return true;
  return IsNumber(upper.rfind("COM", 0) == 0 ? std::string_view(upper).substr(3) : std::string_view(upper));
}

// Clamps instead of refusing: with limits 1 and 999, "0" gives 1 and "5000" gives 999. Text
// without a leading number gives `low`.
int Number(const std::string& value, int low, int high) {
  const auto number = dropfile::LeadingNumber(value).value_or(low);
  return static_cast<int>(number < low ? low : (number > high ? high : number));
}

// "COM2" or "1" (counting from 0) both mean the second port.
int PortOfText(const std::string& value) {
  // The result counts from 1. "COM2" gives 2 directly, and "1" gives 1 + 1 = 2. The bare form is
  // limited to 98 before the 1 is added, so both forms end at 99.
  const std::string upper = AsciiUpperCase(value);
  if (upper.rfind("COM", 0) == 0) return Number(upper.substr(3), 0, 99);
  return Number(value, 0, 98) + 1;
}

// 24 hours of 60 minutes, the upper limit for both -MAXTIME and -TIMELEFT.
constexpr int kMostMinutes = 1440;

// Names must be upper case here, since only the typed word is converted before the comparison.
// Names that begin with "-" are the two-dash forms: one dash is removed from "--help", which
// leaves "-HELP". EndWithInformation compares the first name of a row, so "-HELP" and "-VERSION"
// must stay first in theirs. The help list follows the order of the rows.
const std::array kOptions = {
    OptionSpec{{"C", "CONFIG", "CONFIGFILE", "CFGFILE", "CFG"}, Takes::kOneValue, "<file>",
               "Configuration file to read",
               [](CommandLineOptions& o, const std::string& v) { o.configFile = v; }},
    OptionSpec{{"L", "LOCAL"}, Takes::kNothing, "", "Local mode: the local screen only, no drop file",
               [](CommandLineOptions& o, const std::string&) { o.local = true; }},
    OptionSpec{{"D", "DROPFILE"}, Takes::kOneValue, "<dir/file>", "Where the drop file is: directory and/or file",
               [](CommandLineOptions& o, const std::string& v) { o.dropPath = v; }},
    OptionSpec{{"N", "NODE"}, Takes::kOneValue, "<number>", "Node number",
               [](CommandLineOptions& o, const std::string& v) { o.node = Number(v, 1, 999); }, IsNumber},
    OptionSpec{{"B", "BPS", "BAUD"}, Takes::kOneValue, "<number>", "Rate between serial port and modem",
               [](CommandLineOptions& o, const std::string& v) { o.baudRate = Number(v, 0, 100000000); }, IsNumber},
    OptionSpec{{"P", "PORT"}, Takes::kOneValue, "<n/COMn>", "Serial port (0 or COM1 the first)",
               [](CommandLineOptions& o, const std::string& v) {
                 // For "COM" alone comPort is left untouched, so a port given by an earlier -P
                 // still stands.
                 if (AsciiUpperCase(dropfile::Trim(v)) != "COM") o.comPort = PortOfText(v);
               }, IsPort},
    OptionSpec{{"ADDRESS"}, Takes::kOneValue, "<hex>", "Serial port address (no effect on this system)",
               [](CommandLineOptions& o, const std::string& v) { o.dosHardware.push_back("-ADDRESS " + v); }},
    OptionSpec{{"IRQ"}, Takes::kOneValue, "<number>", "Serial port IRQ line (no effect on this system)",
               [](CommandLineOptions& o, const std::string& v) { o.dosHardware.push_back("-IRQ " + v); }},
    OptionSpec{{"NOFOSSIL"}, Takes::kNothing, "", "Do not use a FOSSIL driver (no effect on this system)",
               [](CommandLineOptions& o, const std::string&) { o.dosHardware.push_back("-NOFOSSIL"); }},
    OptionSpec{{"NOFIFO"}, Takes::kNothing, "", "Do not use the 16550 FIFO (no effect on this system)",
               [](CommandLineOptions& o, const std::string&) { o.dosHardware.push_back("-NOFIFO"); }},
    OptionSpec{{"MAXTIME"}, Takes::kOneValue, "<minutes>", "Most minutes any caller may spend in the door",
               [](CommandLineOptions& o, const std::string& v) { o.maxTimeMinutes = Number(v, 0, kMostMinutes); }, IsNumber},
    OptionSpec{{"SILENT"}, Takes::kNothing, "", "Silent mode: no local display, no sysop console",
               [](CommandLineOptions& o, const std::string&) { o.silent = true; }},
    OptionSpec{{"G", "GRAPHICS"}, Takes::kOptionalNo, "[0/N]", "ANSI display mode on, unless followed by 0 or N",
               [](CommandLineOptions& o, const std::string& v) { o.graphics = v.empty(); }},
    OptionSpec{{"BBSNAME"}, Takes::kWords, "<name>", "Name of the BBS",
               [](CommandLineOptions& o, const std::string& v) { o.bbsName = Cp437OfUtf8Text(v).substr(0, 39); }},
    OptionSpec{{"USERNAME"}, Takes::kWords, "<name>", "Name of the caller",
               [](CommandLineOptions& o, const std::string& v) { o.userName = Cp437OfUtf8Text(v).substr(0, 35); }},
    OptionSpec{{"TIMELEFT"}, Takes::kOneValue, "<minutes>", "Caller's time remaining online",
               [](CommandLineOptions& o, const std::string& v) { o.timeLeftMinutes = Number(v, 0, kMostMinutes); }, IsNumber},
    OptionSpec{{"SECURITY"}, Takes::kOneValue, "<number>", "Caller's security level",
               [](CommandLineOptions& o, const std::string& v) { o.securityLevel = Number(v, 0, 65535); }, IsNumber},
    OptionSpec{{"LOCATION"}, Takes::kWords, "<text>", "Where the caller is calling from",
               [](CommandLineOptions& o, const std::string& v) { o.location = Cp437OfUtf8Text(v).substr(0, 25); }},
    OptionSpec{{"HANDLE"}, Takes::kWords, "", "",
               [](CommandLineOptions& o, const std::string& v) { o.handle = Cp437OfUtf8Text(v).substr(0, 35); }},
    OptionSpec{{"PERSONALITY"}, Takes::kOneValue, "", "",
               [](CommandLineOptions& o, const std::string& v) { o.personality = v; }},
    OptionSpec{{"SOCKET"}, Takes::kOneValue, "<fd>", "Caller's TCP socket, an inherited descriptor",
               [](CommandLineOptions& o, const std::string& v) { o.socketDescriptor = Number(v, 0, 65535); }, IsNumber},
    OptionSpec{{"SERIAL"}, Takes::kOneValue, "<device>", "Serial device of the modem, e.g. /dev/ttyS0 (-B rate)",
               [](CommandLineOptions& o, const std::string& v) { o.serialDevice = v; }},
    OptionSpec{{"UTF8"}, Takes::kNothing, "", "The caller's terminal takes UTF-8 (no detection)",
               [](CommandLineOptions& o, const std::string&) { o.utf8 = true; }},
    OptionSpec{{"CP437"}, Takes::kNothing, "", "The caller's terminal takes CP437 bytes (no detection)",
               [](CommandLineOptions& o, const std::string&) { o.utf8 = false; }},
    OptionSpec{{"ANSISYS"}, Takes::kNothing, "", "The caller's terminal gets the ANSI.SYS subset only",
               [](CommandLineOptions& o, const std::string&) { o.ansiSysOnly = true; }},
    OptionSpec{{"NOTELNET"}, Takes::kNothing, "", "The socket carries no telnet commands",
               [](CommandLineOptions& o, const std::string&) { o.noTelnet = true; }},
    OptionSpec{{"TELNETSERVER"}, Takes::kNothing, "", "Be the telnet server end (asks for character mode)",
               [](CommandLineOptions& o, const std::string&) { o.telnetServer = true; }},
    OptionSpec{{"CONNECT"}, Takes::kOneValue, "<host:port/path>", "Connect back to the BBS's loopback port or socket",
               [](CommandLineOptions& o, const std::string& v) { o.connectAddress = v; }},
    OptionSpec{{"ALIAS"}, Takes::kNothing, "", "Play under the caller's handle, where known",
               [](CommandLineOptions& o, const std::string&) { o.alias = true; }},
    OptionSpec{{"HTMLBULLETIN"}, Takes::kOneValue, "<file>", "Also write the month's top ten as a web page",
               [](CommandLineOptions& o, const std::string& v) { o.htmlBulletin = v; }},
    OptionSpec{{"JSONBULLETIN"}, Takes::kOneValue, "<file>", "Also write the month's top ten as JSON",
               [](CommandLineOptions& o, const std::string& v) { o.jsonBulletin = v; }},
    OptionSpec{{"CONSOLE"}, Takes::kOptionalNumber, "[node]", "Attach as the sysop console to the door on the node",
               [](CommandLineOptions& o, const std::string& v) { o.consoleNode = v.empty() ? 0 : Number(v, 1, 999); }, IsNumber},
    OptionSpec{{"DIAGNOSE"}, Takes::kNothing, "", "Print what the door read of its set-up, then end",
               [](CommandLineOptions& o, const std::string&) { o.diagnose = true; }},
    OptionSpec{{"?", "H", "HELP"}, Takes::kNothing, "", "Print this list and end (exit code 1)", nullptr},
    OptionSpec{{"-HELP"}, Takes::kNothing, "", "Print this list and end (exit code 0)", nullptr},
    OptionSpec{{"-VERSION"}, Takes::kNothing, "", "Print the version and end", nullptr},
};


// Gives the table row for a typed word, or null when it is not a known option. The row belongs to
// the constant table, so the pointer stays valid. Names must match in full; abbreviations are not
// recognised.
const OptionSpec* FindOption(std::string_view argument) {
  // A lone "-" or "/" has no name after it and counts as an ordinary word.
  if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/')) return nullptr;
  const std::string name = AsciiUpperCase(argument.substr(1));
  for (const OptionSpec& option : kOptions)
    for (std::string_view n : option.names)
      if (!n.empty() && n == name) return &option;
  return nullptr;
}

void PrintHelp() {
  std::string text = "AVALIABLE COMMAND LINE OPTIONS \n(Some can be overriden by config/drop file)\n\n";
  for (const OptionSpec& option : kOptions) {
    // Keeps rows such as HANDLE and PERSONALITY out of the list, though the parser accepts them.
    if (option.meaning.empty()) continue;
    std::string forms;
    for (std::string_view n : option.names) {
      if (n.empty()) continue;
      if (!forms.empty()) forms += " ";
      forms += "-";
      forms += n;
    }
    // The long forms of the GNU convention are shown as they are typed.
    if (forms.starts_with("--"))
      for (char& c : forms) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (!option.argument.empty()) forms += " " + std::string(option.argument);
    if (forms.size() < 44) forms.resize(44, ' ');
    text += "  " + forms + " " + std::string(option.meaning) + "\n";
  }
  WriteStandardOutput(text);
}

// Help and version end the door at once: "-?" with exit code 1 as it always had, the long
// forms with 0 as such options do everywhere.
[[noreturn]] void EndWithInformation(const OptionSpec& option) {
  // Decides by the row's first name, not by what was typed, so "/h" and "-?" end alike. DoorExit
  // must not come back here, or the help would follow the version.
  if (option.names[0] == "-VERSION") {
    WriteStandardOutput(std::string(doorControl.programName.view()) + " " + CUBE_VERSION + "\n");
    DoorExit(0, false);
  }
  PrintHelp();
  DoorExit(option.names[0] == "-HELP" ? 0 : 1, false);
}

// A word that looks like an option: "-" and more, or "/" and a name without further slashes
// (a path is a value or a stray word).
bool LooksLikeOption(std::string_view word) {
  // Judges by shape alone, without the table, so an unknown "-FOO" and a negative "-5" both count.
  // "/N" counts as well, but "/dev/ttyS0" does not, because of its second slash.
  if (word.size() < 2) return false;
  if (word[0] == '-') return true;
  return word[0] == '/' && word.find_first_of("/\\", 1) == std::string_view::npos;
}

// Said in the log and by -DIAGNOSE; the door starts as before.
void Warn(const std::string& text) { WarnSysop(text, false); }

}  // namespace
}  // namespace doorkit

// Walks the words once and stores what they say in the session's options. When an option is
// repeated, the later value replaces the earlier one, except that the DOS hardware options add up
// in a list. A bad value ends the walk with `problem` set. Help, version and the sysop console end
// the process from here, so the call need not return.
void DoorParseCommandLine(int argc, char** argv) {
  using namespace doorkit;
  // Comes before the loop, since help and version write to standard output from inside it.
  OpenClosedStandardStreams();
  CommandLineOptions& options = Kit().session.options;
  for (int i = 1; i < argc; ++i) {
    const std::string typed = argv[i];
    const OptionSpec* option = FindOption(typed);
    if (!option) {
      // Ignored, as before, but said: a mistyped option would otherwise go unnoticed.
      std::string words = typed;
      // The words after an unknown option are taken for its values and reported with it: "-FOO a b
      // -L" gives one warning for "-FOO a b", and -L is still read as an option.
      if (LooksLikeOption(typed)) {
        while (i + 1 < argc && !LooksLikeOption(argv[i + 1])) words += " " + std::string(argv[++i]);
        Warn("Unknown option on the command line, ignored: " + words);
      } else {
        Warn("A word on the command line that belongs to no option, ignored: " + words);
      }
      continue;
    }
    // Takes effect as soon as it is reached: the words after it are never read. Past this line
    // `apply` is not null.
    if (!option->apply) EndWithInformation(*option);
    // Guards each look at argv[i + 1] below; the conditions test it first.
    const bool atEnd = i + 1 >= argc;
    // Words (a name) end at anything that looks like an option, a mistyped one included; a
    // single value may be a negative number.
    const bool wordsEnd = option->takes == Takes::kWords && !atEnd && LooksLikeOption(argv[i + 1]);
    // Only a known option stops a single value, so in "-SECURITY -5" the "-5" is the value and is
    // then clamped to 0. A path such as "/dev/ttyS0" is likewise a value, as no option has that
    // name.
    const bool valueFollows = !atEnd && !FindOption(argv[i + 1]) && !wordsEnd;
    const bool needsValue = option->takes == Takes::kOneValue || option->takes == Takes::kWords;
    // An option directly followed by another takes no value: a batch file whose setting is
    // empty ("-B  -P COM") still starts the door. At the end of the line it is a mistake.
    if (needsValue && !atEnd && !valueFollows) {
      // `i` still stands on this option, so the next round begins at the one that follows: in "-B
      // -P COM", -B is dropped and -P is read normally.
      Warn("Option " + typed + " has no value (" + argv[i + 1] + " follows it); ignored");
      continue;
    }
    if (needsValue && !valueFollows) options.problem = "Missing parameter for option: " + typed;
    else if (valueFollows && option->accepts && !option->accepts(argv[i + 1]))
      options.problem = "Not a number for option " + typed + ": " + argv[i + 1];
    // Stops at the first problem, so its text is not overwritten. Options already applied stay
    // stored, and the rest of the line is not read. The faulty value has not reached `apply`: "-N
    // 1O" is refused, not read as 1.
    if (!options.problem.empty()) break;
    std::string value;
    // Each case leaves `i` on the last word it used; the loop's own step then moves to the next
    // one.
    switch (option->takes) {
      case Takes::kNothing: break;
      case Takes::kOneValue:
      case Takes::kWords:
        // For kWords the loop below adds further words with one space between them: "-BBSNAME My
        // Own Board -L" gives "My Own Board" and leaves -L for the next round.
        value = argv[++i];
        while (option->takes == Takes::kWords && i + 1 < argc && !LooksLikeOption(argv[i + 1]))
          value += " " + std::string(argv[++i]);
        break;
      case Takes::kOptionalNumber:
        // Without a number the value stays empty, which -CONSOLE stores as node 0, to be settled
        // after the loop.
        if (valueFollows) value = argv[++i];
        break;
      case Takes::kOptionalNo:
        // The value is filled only for 0 or N, because -G turns graphics on when it is empty. 1
        // and Y are used up but leave it empty, so graphics go on. Another word stays where it is
        // and is reported in the next round as belonging to no option.
        if (valueFollows) {
          const std::string next = AsciiUpperCase(argv[i + 1]);
          if (next == "0" || next == "N") value = argv[++i];
          else if (next == "1" || next == "Y") ++i;
        }
        break;
    }
    option->apply(options, value);
  }
  // A sysop console reports the problem and ends here with exit code 1. For a door the text stays
  // in the options.
  if (options.consoleNode && !options.problem.empty()) {
    WriteStandardError(options.problem + "\n");
    DoorExit(1, false);
  }
  if (options.consoleNode) {
    // Chosen after the loop so that -N may stand before or after -CONSOLE. "-CONSOLE 3" gives 3,
    // "-CONSOLE -N 2" gives 2, and -CONSOLE with no number anywhere gives 1.
    const int node = *options.consoleNode > 0 ? *options.consoleNode : options.node.value_or(1);
    // The process serves only as the console from here on, and the client's result becomes its
    // exit code.
    DoorExit(RunConsoleClient(SysopConsoleName(node)), false);
  }
}
