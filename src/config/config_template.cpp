/*
 * Builds the whole configuration text in one string from three parts: the kHead table, the three
 * swapping lines whose form depends on the values, and the kTail table. A head entry may point to
 * a member of ConfigFileValues, so a single loop writes both the fixed comments and the keyword
 * lines. Setting texts pass through OnOneLine on their way in, while the tables' own texts are
 * copied as they stand. Each part ends its lines with CR LF, and the final pair is cut off once
 * everything is in place. Nothing is kept between calls.
 */
#include "config/config_template.h"

#include <array>

namespace config {
namespace {

// One line of the template: a fixed text, or a keyword line that takes a setting's text.
struct TemplateLine {
  // Copied without filtering. A keyword's text carries its own trailing space, because the value
  // follows directly: "GamesPerDay " and "5" give "GamesPerDay 5".
  std::string_view text;
  // A pointer to a member names a field and not a value, so the table can be constexpr and exist
  // before there are any settings. Null marks a fixed line. Only string_view members fit this
  // type, which is why the two bool switches are written by ConfigFileText itself.
  std::string_view ConfigFileValues::*value = nullptr;  // set: "text" + value
};

// The leading semicolon makes this line a comment for ParseConfigLine, which cuts a line at its
// first ';'. Any replacement must start with one too, or the dashes would be read as a keyword.
constexpr std::string_view kSeparator =
    ";------------------------------------------------------------------------------";

using V = ConfigFileValues;

// The lines before the swapping switches.
constexpr std::array kHead = {
    TemplateLine{kSeparator},
    TemplateLine{";"},
    TemplateLine{";                              Cubeclimber"},
    TemplateLine{";"},
    TemplateLine{"; This file may be edited with an editor that saves in plain ASCII format."},
    TemplateLine{"; Any text following a semi-colon (;), and blank lines, are ignored."},
    TemplateLine{";"},
    TemplateLine{"; For more options, type CUBECLMB /? at the DOS Prompt."},
    TemplateLine{";"},
    TemplateLine{kSeparator},
    TemplateLine{";"},
    TemplateLine{";  GamesPerDay indicates how many Games each player can play each day."},
    TemplateLine{";"},
    TemplateLine{"GamesPerDay ", &V::gamesPerDay},
    TemplateLine{";"},
    TemplateLine{kSeparator},
    TemplateLine{";"},
    TemplateLine{";  ANSIBulletin and ASCIIBulletin specify the full path name to the ANSI"},
    TemplateLine{";  and ASCII bulletin files."},
    TemplateLine{";"},
    TemplateLine{"ANSIBulletin ", &V::ansiBulletin},
    TemplateLine{"ASCIIBulletin ", &V::asciiBulletin},
    TemplateLine{";"},
    TemplateLine{kSeparator},
    TemplateLine{";"},
    TemplateLine{";  Maximum length of time a user is permitted to access the door."},
    TemplateLine{";"},
    TemplateLine{"MaximumDoorTime ", &V::maximumDoorTime},
    TemplateLine{";"},
    TemplateLine{kSeparator},
    TemplateLine{";"},
    TemplateLine{";  Inactivity timeout. Specifies the maximum number of seconds that may elapse"},
    TemplateLine{";  without the user pressing any key, before the user will be automatically"},
    TemplateLine{";  disconnected. A value of 0 disables inactivity timeouts."},
    TemplateLine{";"},
    TemplateLine{"InactivityTimeOut ", &V::inactivityTimeOut},
    TemplateLine{";"},
    TemplateLine{kSeparator},
    TemplateLine{";"},
    TemplateLine{";  The name of the Sysop."},
    TemplateLine{";"},
    TemplateLine{"SysopName ", &V::sysopName},
    TemplateLine{";"},
    TemplateLine{kSeparator},
    TemplateLine{";"},
    TemplateLine{";  The name of the BBS."},
    TemplateLine{";"},
    TemplateLine{"SystemName ", &V::systemName},
    TemplateLine{";"},
    TemplateLine{kSeparator},
    TemplateLine{";"},
    TemplateLine{"; Serial I/O buffer sizes. \"ReceiveBuffer\" specifies the number of bytes in"},
    TemplateLine{"; the serial I/O receive buffer. You may want to increase this buffer size"},
    TemplateLine{"; if you find that characters being sent from the user's modem are being lost."},
    TemplateLine{"; \"TransmitBuffer\" specifies the number of bytes in the serial I/O transmit"},
    TemplateLine{"; buffer. You may want to increase this buffer size for improved performance"},
    TemplateLine{"; in some multitasking environments."},
    TemplateLine{";"},
    TemplateLine{"ReceiveBuffer ", &V::receiveBuffer},
    TemplateLine{"TransmitBuffer ", &V::transmitBuffer},
    TemplateLine{";"},
    TemplateLine{kSeparator},
    TemplateLine{";"},
    TemplateLine{"; Memory swapping options. These options are generally not needed, but can be"},
    TemplateLine{"; used to customize Cubeclimber's swapping behaviour. \"SwappingDir\" can be used"},
    TemplateLine{"; to specify which directory or directories should be used for swapping."},
    TemplateLine{"; Multiple directory paths can be seperated using a semi-colon."},
    TemplateLine{"; \"SwappingNoEMS\" can be used to prevent any swapping from being done to EMS"},
    TemplateLine{"; memory, and \"SwappingDisable\" can be used to disable memory swapping"},
    TemplateLine{"; altogether. Remove the semi-colon (;) to activate any of these options."},
    TemplateLine{";"},
};

// The lines after the swapping switches, the last one without a line end.
constexpr std::string_view kTail[] = {
    ";",
    kSeparator,
    ";",
    ";  Custom door information file support. Cubeclimber automatically recognizes",
    ";  most door information file (drop file) formats, including DORINFO?.DEF,",
    ";  EXITINFO.BBS, DOOR.SYS, SFDOORS.DAT, CALLINFO.BBS and CHAIN.TXT. However,",
    ";  to permit Cubeclimber to operate on BBS systems that produce a different",
    ";  format file, you may define a custom door information file format. A custom",
    ";  door information file format is defined using the CustomFileName command,",
    ";  followed by one or more lines beginning with the CustomFileLine command.",
    ";",
    ";  The CustomFileName option specifies the filename used to distinguish this",
    ";  file format from other file formats. This filename should not include a",
    ";  path. To specify the path where the door information file is located, use",
    ";  the BBSDir setting, near the beginning of this file. If the filename of the",
    ";  custom format is the same as that of one of the built-in formats, the custom",
    ";  format will override the built-in format.",
    ";",
    ";  The actual format of the custom file is specified using a number of lines",
    ";  that begin with the keyword CustomFileLine. Each of these lines will",
    ";  correspond to a single line in the door information file, with the option",
    ";  following the CustomFileLine keyword specifying the information that can",
    ";  be found on that line. This can be one of the following keywords:",
    ";",
    ";                    Ignore - Causes the next line in the door information",
    ";                             file to be ignored. Use on lines for which none",
    ";                             of the options below apply.",
    ";                   ComPort - COM? port the modem is connected to",
    ";                             (0 indicates local mode)",
    ";                FossilPort - Fossil port number the modem is connected to",
    ";                  ModemBPS - BPS rate at which to communicate with modem",
    ";                             (0 or non-numerical value indicates local mode)",
    ";                 LocalMode - 1, T or Y if door is operating in local mode",
    ";                  UserName - Full name of the user",
    ";             UserFirstName - First name(s) of the user",
    ";              UserLastName - Last name of the user",
    ";                     Alias - The user's psuedonym / handle",
    ";                 HoursLeft - Hours user has left online",
    ";               MinutesLeft - Minutes user has left online, or time left online",
    ";                             in format hh:mm",
    ";               SecondsLeft - Seconds user has left online, or time left online",
    ";                             in format hh:mm:ss or format mm:ss",
    ";                             (If more than one of the above time options are",
    ";                             used, the user time left is taken to be the total",
    ";                             of all of these values.)",
    ";                      ANSI - 1, T, Y or G for ANSI graphics mode",
    ";                    AVATAR - 1, T or Y for AVATAR graphics mode",
    ";                       RIP - 1, T or Y for RIP graphics mode",
    ";               PagePausing - 1, T or Y if user wishes a pause at end of screen",
    ";              ScreenLength - Number of lines on user's screen",
    ";            ScreenClearing - 1, T or Y if screen clearing mode is on",
    ";                  Security - The user's security level / access level",
    ";                      City - City the user is calling from",
    ";                      Node - Node number user is connected to",
    ";                 SysopName - Full name of the sysop",
    ";            SysopFirstName - The sysop's first name(s)",
    ";             SysopLastName - The sysop's last name",
    ";                SystemName - Name of the BBS",
    ";",
    ";",
    ";CustomFileName    EXAMPLE.DEF                ; Same format as DORINFO?.DEF",
    ";CustomFileLine    SystemName",
    ";CustomFileLine    SysopFirstName",
    ";CustomFileLine    SysopLastName",
    ";CustomFileLine    ComPort",
    ";CustomFileLine    ModemBPS",
    ";CustomFileLine    Ignore",
    ";CustomFileLine    UserFirstName",
    ";CustomFileLine    UserLastName",
    ";CustomFileLine    City",
    ";CustomFileLine    ANSI",
    ";CustomFileLine    Security",
    ";CustomFileLine    MinutesLeft",
    ";",
    kSeparator,
};

// Adds the text as it is, without OnOneLine, so it suits fixed text only. A setting's text has to
// be filtered first, or a line end within it would start a new line in the file.
void AddLine(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}


}  // namespace

// Replaces characters in a copy and removes none, so the length stays the same: "A", CR, LF, "B"
// becomes "A", two spaces and "B".
std::string OnOneLine(std::string_view text) {
  std::string line(text);
  // The cast matters where char is signed: byte 0x81 would be -127 there, fall below 32 and be
  // blanked, whereas as 129 it is kept. A tab (9) becomes a space as well, and 127 is tested apart
  // because it is the one ASCII control character above the printable ones.
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return line;
}

// The parts are appended in file order, and the last step relies on the tail coming last. The
// views in `values` must stay valid during the call; the returned string owns its text and does
// not refer to them.
std::string ConfigFileText(const ConfigFileValues& values) {
  std::string out;
  for (const TemplateLine& line : kHead) {
    out += line.text;
    // Picks the field that the entry points to: for the GamesPerDay line this is
    // values.gamesPerDay. With an empty field the line is still an active keyword line, which
    // ParseConfigLine returns with an empty value.
    if (line.value != nullptr) out += OnOneLine(values.*line.value);
    out += "\r\n";
  }
  // Unlike the head's keywords, an empty directory must not leave an active keyword without a
  // value, so a commented example stands in its place. With "D:\SWAP" the line becomes
  // "SwappingDir D:\SWAP" and is active.
  if (values.swappingDir.empty()) {
    AddLine(out, ";SwappingDir C:\\");
  } else {
    // Written piece by piece because the value needs OnOneLine between the keyword and the line
    // end.
    out += "SwappingDir ";
    out += OnOneLine(values.swappingDir);
    out += "\r\n";
  }
  // These two keywords stand without a value, so "off" cannot be written as a 0 after the keyword;
  // the line is commented out instead. The line is present either way, which lets someone editing
  // the file switch the option by adding or removing the semicolon.
  AddLine(out, values.swappingNoEms ? "SwappingNoEMS" : ";SwappingNoEMS");
  AddLine(out, values.swappingDisable ? "SwappingDisable" : ";SwappingDisable");
  for (const std::string_view line : kTail) AddLine(out, line);
  // The 2 is the length of the CR LF that AddLine put after the last tail line. Since kTail is not
  // empty, those two bytes are there to remove and the subtraction cannot wrap. A change to the
  // line end in AddLine must be matched here.
  out.resize(out.size() - 2);  // the file ends with the last separator, without a line end
  return out;
}

}  // namespace config
