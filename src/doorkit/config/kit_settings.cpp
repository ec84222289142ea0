/*
 * Applies one parsed keyword line to a KitSettings and words a warning when the value is not taken
 * as written. ApplyKitKeyword finds the keyword in kKeywords and switches on its Keyword: texts go
 * through Capped, numbers through KitNumber and Clamp, colours through ColourOfText. NumberWarning
 * parses and clamps the value again for itself, so the limits passed to it must match those used
 * to store the number. The settings belong to the caller and change line by line, so a later line
 * can replace an earlier one, and the custom drop file depends on the order of its lines.
 */
#include "doorkit/config/kit_settings.h"

#include <array>
#include <limits>
#include <string_view>

#include "doorkit/dropfile/text_fields.h"

namespace doorkit::config {
namespace {

constexpr int kLongestName = 39;
constexpr int kLongestDirectory = 79;
constexpr long kMostMinutes = 1440;

// kNoEffect is shared by all the names that are accepted and then ignored; ApplyKitKeyword still
// returns true for them, which sets them apart from unknown keywords.
enum class Keyword {
  kNode, kBbsDir, kDoorDir, kLogFileName, kDisableLogging, kMaximumDoorTime, kSysopName,
  kSystemName, kLockedBps, kSerialPort, kCustomFileName, kCustomFileLine, kInactivityTimeout,
  kChatUserColour, kChatSysopColour, kLocalMode, kPersonality, kNoEffect,
};

// The name is compared exactly with a keyword that ParseConfigLine has folded and cut to 32
// characters, so a name in lower case or a longer one would not match.
struct Named {
  std::string_view name;
  Keyword keyword;
};

// The kit's keyword table, in upper case. The keywords of DOS hardware, paging, swapping and
// menus are accepted and have no effect.
constexpr std::array kKeywords = {
    Named{"NODE", Keyword::kNode}, Named{"BBSDIR", Keyword::kBbsDir}, Named{"DOORDIR", Keyword::kDoorDir},
    Named{"LOGFILENAME", Keyword::kLogFileName}, Named{"DISABLELOGGING", Keyword::kDisableLogging},
    Named{"SUNDAYPAGINGHOURS", Keyword::kNoEffect}, Named{"MONDAYPAGINGHOURS", Keyword::kNoEffect},
    Named{"TUESDAYPAGINGHOURS", Keyword::kNoEffect}, Named{"WEDNESDAYPAGINGHOURS", Keyword::kNoEffect},
    Named{"THURSDAYPAGINGHOURS", Keyword::kNoEffect}, Named{"FRIDAYPAGINGHOURS", Keyword::kNoEffect},
    Named{"SATURDAYPAGINGHOURS", Keyword::kNoEffect}, Named{"MAXIMUMDOORTIME", Keyword::kMaximumDoorTime},
    Named{"SYSOPNAME", Keyword::kSysopName}, Named{"SYSTEMNAME", Keyword::kSystemName},
    Named{"SWAPPINGDISABLE", Keyword::kNoEffect}, Named{"SWAPPINGDIR", Keyword::kNoEffect},
    Named{"SWAPPINGNOEMS", Keyword::kNoEffect}, Named{"LOCKEDBPS", Keyword::kLockedBps},
    Named{"SERIALPORT", Keyword::kSerialPort}, Named{"CUSTOMFILENAME", Keyword::kCustomFileName},
    Named{"CUSTOMFILELINE", Keyword::kCustomFileLine}, Named{"INACTIVITYTIMEOUT", Keyword::kInactivityTimeout},
    Named{"PAGEDURATION", Keyword::kNoEffect}, Named{"CHATUSERCOLOUR", Keyword::kChatUserColour},
    Named{"CHATSYSOPCOLOUR", Keyword::kChatSysopColour}, Named{"FILELISTTITLECOLOUR", Keyword::kNoEffect},
    Named{"FILELISTNAMECOLOUR", Keyword::kNoEffect}, Named{"FILELISTSIZECOLOUR", Keyword::kNoEffect},
    Named{"FILELISTDESCRIPTIONCOLOUR", Keyword::kNoEffect}, Named{"FILELISTOFFLINECOLOUR", Keyword::kNoEffect},
    Named{"PERSONALITY", Keyword::kPersonality}, Named{"NOFOSSIL", Keyword::kNoEffect},
    Named{"PORTADDRESS", Keyword::kNoEffect}, Named{"PORTIRQ", Keyword::kNoEffect},
    Named{"RECEIVEBUFFER", Keyword::kNoEffect}, Named{"TRANSMITBUFFER", Keyword::kNoEffect},
    Named{"PAGEPROMPTCOLOUR", Keyword::kNoEffect}, Named{"LOCALMODE", Keyword::kLocalMode},
    Named{"POPUPMENUTITLECOLOUR", Keyword::kNoEffect}, Named{"POPUPMENUBORDERCOLOUR", Keyword::kNoEffect},
    Named{"POPUPMENUTEXTCOLOUR", Keyword::kNoEffect}, Named{"POPUPMENUKEYCOLOUR", Keyword::kNoEffect},
    Named{"POPUPMENUHIGHLIGHTCOLOUR", Keyword::kNoEffect}, Named{"POPUPMENUHIGHKEYCOLOUR", Keyword::kNoEffect},
    Named{"NOFIFO", Keyword::kNoEffect}, Named{"FIFOTRIGGERSIZE", Keyword::kNoEffect},
    Named{"DISABLEDTR", Keyword::kNoEffect}, Named{"NODTRDISABLE", Keyword::kNoEffect},
};
// The array takes its size from the list, so this count is what notices an entry lost or added by
// accident. Change it together with the table.
static_assert(kKeywords.size() == 49);

// The text within its setting's capacity; `said` tells when it was cut.
std::string Capped(std::string_view text, std::size_t most, std::string& said) {
  // `said` is left alone when the text fits, so the caller has to start with an empty string.
  if (text.size() > most)
    said = "the value is longer than " + std::to_string(most) + " characters; read as '" +
           std::string(text.substr(0, most)) + "'";
  return std::string(text.substr(0, most));
}

// The result is an int, so both limits must fit in one, whatever the size of `value`.
int Clamp(long value, long low, long high) { return static_cast<int>(value < low ? low : (value > high ? high : value)); }

std::string Quoted(std::string_view value) { return value.empty() ? "no value" : "'" + std::string(value) + "'"; }

// How a number keyword's value is read, when that is not as it is written: `withoutNumber`
// says what a value without digits means.
std::string NumberWarning(std::string_view value, long low, long high, std::string_view withoutNumber) {
  const std::optional<long> number = KitNumber(value);
  // An empty value gives "no value; ignored", and "abc" gives "'abc' is no number; ignored".
  if (!number) return Quoted(value) + (value.empty() ? "" : " is no number") + "; " + std::string(withoutNumber);
  const int taken = Clamp(*number, low, high);
  // The range comes before the oddity: for 1 to 999, "-5000" is read as 5000 and reported as out
  // of range, while "-5" passes this test and is reported below as negative, read as 5.
  if (taken != *number)
    return Quoted(value) + " is out of range (" + std::to_string(low) + " to " + std::to_string(high) + "); read as " +
           std::to_string(taken);
  if (const std::string odd = NumberOddity(value); !odd.empty())
    return Quoted(value) + " " + odd + "; read as " + std::to_string(taken);
  return "";
}

// A limit that leaves no time to play: the warning would come at once after every key, and the
// program's warning box may hold the screen for most of what is left. The sysop's value is kept.
std::string ShortInactivityWarning(int seconds) {
  constexpr int kShortest = 2 * kInactivityWarningSeconds;
  // Zero stands for no limit, so it is not a short one and gets no warning.
  if (seconds <= 0 || seconds >= kShortest) return "";
  return std::to_string(seconds) + " seconds leave a caller almost no time to press a key: the warning comes " +
         std::to_string(kInactivityWarningSeconds) + " seconds before the end (" + std::to_string(kShortest) +
         " or more is playable); kept as " + std::to_string(seconds);
}

// The keyword alone sets the flag, so "LocalMode No" still turns local mode on. The warning names
// that effect, because the value suggests the opposite.
std::string FlagWarning(std::string_view value, std::string_view effect) {
  if (value.empty()) return "";
  return "takes no value; " + Quoted(value) + " is ignored, so " + std::string(effect);
}

}  // namespace

std::optional<int> ColourOfText(std::string_view text) {
  text = dropfile::Trim(text);
  // A number is taken as the finished attribute and the words are not looked at; 300 becomes 255,
  // the most an attribute byte holds.
  if (const auto number = dropfile::LeadingNumber(text)) return Clamp(static_cast<long>(*number), 0, 255);
  struct Word {
    std::string_view word;
    int colour;
  };
  static constexpr std::array kWords = {
      Word{"BLACK", 0}, Word{"BLUE", 1}, Word{"GREEN", 2}, Word{"CYAN", 3}, Word{"RED", 4},
      Word{"MAGENTA", 5}, Word{"YELLOW", 6}, Word{"BROWN", 6}, Word{"WHITE", 7}, Word{"GREY", 7},
  };
  // Starts from grey on black, so a text that names only one part keeps the default for the other.
  // `colours` counts the colour words found, which decides where the next one goes.
  int foreground = 7, background = 0, extra = 0, colours = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    std::size_t end = pos;
    std::string word;
    for (; end < text.size() && text[end] != ' '; ++end)
      word.push_back((text[end] >= 'a' && text[end] <= 'z') ? static_cast<char>(text[end] - 32) : text[end]);
    pos = end;
    // These bits are kept apart from the colours, so the two words count wherever they stand, and
    // "Bright" makes the foreground bright even when written before the background.
    if (word == "BRIGHT") extra |= 0x08;
    else if (word == "FLASHING") extra |= 0x80;
    // The first colour word sets the foreground and later ones the background, so a third replaces
    // the second. Words not in the table are passed over without an error.
    for (const Word& w : kWords) {
      if (w.word != word) continue;
      (colours++ == 0 ? foreground : background) = w.colour;
      break;
    }
  }
  // One known word is enough for a colour: "Bright" alone gives 7 + 8 = 15, while a text without
  // any known word gives nothing and lets the caller keep its default.
  if (colours == 0 && extra == 0) return std::nullopt;
  // The table's colours stay within 0 to 7, so adding `extra` cannot carry into other bits.
  // "Bright Yellow Blue" gives 1 * 16 + 6 + 8 = 30.
  return ((background << 4) | foreground) + extra;
}

// Returns false for an unknown keyword, with the settings and `warning` untouched. True means only
// that the keyword is known; its value may still have been ignored.
bool ApplyKitKeyword(KitSettings& settings, const KeywordLine& line, std::string* warning) {
  const Named* named = nullptr;
  for (const Named& n : kKeywords)
    if (n.name == line.keyword) named = &n;
  if (!named) return false;
  const std::string& value = line.value;
  const std::optional<long> number = KitNumber(value);
  std::string said;
  switch (named->keyword) {
    case Keyword::kNode:
      // Without a digit the node stays as it was, which is what "ignored" in the warning means.
      if (number) settings.node = Clamp(*number, 1, 999);
      said = NumberWarning(value, 1, 999, "ignored");
      break;
    case Keyword::kBbsDir: settings.bbsDir = Capped(value, kLongestDirectory, said); break;
    case Keyword::kDoorDir: settings.doorDir = Capped(value, kLongestDirectory, said); break;
    case Keyword::kLogFileName:
      // An empty value keeps the present log file name, whereas the directory keywords above store
      // an empty text.
      if (!value.empty()) settings.logFileName = Capped(value, kLongestDirectory, said);
      break;
    case Keyword::kDisableLogging:
      settings.disableLogging = true;
      said = FlagWarning(value, "nothing is logged");
      break;
    case Keyword::kMaximumDoorTime:
      if (number) settings.maximumDoorMinutes = Clamp(*number, 0, kMostMinutes);
      said = NumberWarning(value, 0, kMostMinutes, "ignored, so the door time has no cap of its own");
      break;
    case Keyword::kSysopName: settings.sysopName = Capped(value, kLongestName, said); break;
    case Keyword::kSystemName: settings.systemName = Capped(value, kLongestName, said); break;
    case Keyword::kLockedBps:
      if (number) settings.lockedBps = *number;
      said = NumberWarning(value, 0, std::numeric_limits<long>::max(), "ignored");
      break;
    case Keyword::kSerialPort:
      // Clamped before the one is added, so "150" is stored as 99 + 1 = 100. The warning speaks of
      // 99, in the file's own counting from 0.
      if (number) settings.serialPort = Clamp(*number, 0, 99) + 1;  // 0 is COM1
      said = NumberWarning(value, 0, 99, "ignored");
      break;
    case Keyword::kCustomFileName:
      settings.customDropFile.fileName = Capped(value, kLongestDirectory, said);
      // A new file name starts a new format, so its CustomFileLine lines must come after it; any
      // given earlier are dropped here.
      settings.customDropFile.lines.clear();
      break;
    case Keyword::kCustomFileLine:
      // Appended in file order, because a field's position in the list stands for its line in the
      // drop file.
      settings.customDropFile.lines.push_back(dropfile::CustomFieldOfWord(value));
      break;
    case Keyword::kInactivityTimeout:
      // Unlike the other number keywords, a value without digits is stored, as 0, and does not
      // leave the setting alone. The setting therefore has a value when it is dereferenced below.
      settings.inactivitySeconds = number ? Clamp(*number, 0, 24 * 3600) : 0;
      said = NumberWarning(value, 0, 24 * 3600, "read as 0, so no inactivity limit applies");
      // Only when the number itself was read as written, so that the first warning is not
      // overwritten.
      if (said.empty()) said = ShortInactivityWarning(*settings.inactivitySeconds);
      break;
    case Keyword::kChatUserColour:
    case Keyword::kChatSysopColour:
      if (const auto colour = ColourOfText(value))
        (named->keyword == Keyword::kChatUserColour ? settings.chatUserColour : settings.chatSysopColour) = *colour;
      else
        said = Quoted(value) + " is no colour; the default is kept";
      break;
    case Keyword::kLocalMode:
      settings.localMode = true;
      said = FlagWarning(value, "the door runs in local mode");
      break;
    case Keyword::kPersonality: settings.personality = Capped(value, kLongestName, said); break;
    case Keyword::kNoEffect: break;
  }
  // Assigned even when empty, so a string reused for several lines does not keep the warning of an
  // earlier one.
  if (warning) *warning = said;
  return true;
}

}  // namespace doorkit::config
