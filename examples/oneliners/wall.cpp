/*
 * Shows the last entries of a text file shared by all nodes, takes one line from the caller, shows
 * the wall again and ends the door. Run drives the session: ShowWall reads the file, AddLine
 * rewrites it, and both cut it into entries with LastEntries. Text from the file or the caller
 * passes through Clean before it is stored or shown, so a tab in the file only ever separates
 * fields of a new entry.
 */
#include "wall.h"

#include <doorkit/colours.h>
#include <doorkit/door.h>
#include <doorkit/session.h>
#include <doorkit/shared_files.h>

#include <algorithm>
#include <cctype>
#include <ctime>

namespace wall {
namespace {

using namespace doorkit;

// Text as it may stand on the screen and in the file: control characters (a tab included,
// which separates the fields) become spaces.
std::string Clean(std::string_view text) {
  std::string out(text);
  // The cast matters where char is signed: a CP437 letter from 0x80 up would be negative there and
  // be taken for a control character.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

// Raw text at the cursor: a back-quote in it is no colour change.
void Show(std::string_view text, unsigned char attribute) {
  DoorSetAttrib(attribute);
  DoorDisplay(text.data(), static_cast<int>(text.size()), true);
}

void ShowEntry(std::string_view entry) {
  const std::size_t nameAt = entry.find('\t');
  // With no tab at all, nameAt is npos and nameAt + 1 wraps to 0, so this search fails too and one
  // test covers both cases.
  const std::size_t textAt = entry.find('\t', nameAt + 1);
  if (textAt == std::string_view::npos) {  // a line from elsewhere: shown as it is
    Show(Clean(entry.substr(0, 78)), Attr(kGrey, kBlack));
    return;
  }
  Show(Clean(entry.substr(0, std::min<std::size_t>(nameAt, 10))), Attr(kCyan, kBlack));
  std::string name = Clean(entry.substr(nameAt + 1, textAt - nameAt - 1));
  // Padded or cut to 20, so after a ten-character date the text starts in column 33 (10 + 1 + 20 +
  // 1 columns before it).
  name.resize(20, ' ');
  Show(" " + name + " ", Attr(kYellow, kBlack));
  Show(Clean(entry.substr(textAt + 1, kMostText)), Attr(kGrey, kBlack));
}

void ShowWall() {
  DoorSetAttrib(Attr(kGrey, kBlack));
  DoorClearScreen();
  std::string title = " The One-Liner Wall: what the last callers left";
  title.resize(79, ' ');
  Show(title, Attr(kWhite, kBlue));
  DoorPrintf("\r\n\r\n");
  std::string contents;
  const DoorFileResult read = DoorReadSharedFile(kWallFile, contents);
  if (read != DoorFileResult::kDone && read != DoorFileResult::kNotFound) {
    Show("The wall cannot be read just now; please try again later.\r\n", Attr(kBrightRed, kBlack));
    return;
  }
  const std::vector<std::string> entries = LastEntries(contents, kShownLines);
  if (entries.empty()) Show("Nobody has written on the wall yet.", Attr(kGrey, kBlack));
  // Title and blank row take rows 1 and 2, so twenty entries fill rows 3 to 22 and end just above
  // kPromptRow.
  for (const std::string& entry : entries) {
    ShowEntry(entry);
    DoorPrintf("\r\n");
  }
}

std::string Today() {
  const std::tm local = DoorClock().ToLocal(DoorClock().Now());
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  return date;
}

void AddLine(const std::string& text) {
  const std::string entry = Today() + "\t" + Clean(doorControl.callerName.view()) + "\t" + Clean(text) + "\r\n";
  // The callback builds on the contents it is handed, not on what ShowWall read earlier, so a line
  // added from another node while this caller typed is kept.
  const DoorFileResult written = DoorUpdateSharedFile(kWallFile, [&](std::string& contents) {
    std::string kept;
    // One fewer than the limit leaves room for the new entry: of 200 lines the oldest goes, and
    // 199 + 1 are written.
    for (const std::string& line : LastEntries(contents, kKeptLines - 1)) kept += line + "\r\n";
    contents = kept + entry;
    return true;
  });
  if (written == DoorFileResult::kDone) DoorLog("Added a line to the wall");
  // The wait for a key keeps the message readable, as Run clears the screen with ShowWall next.
  if (written != DoorFileResult::kDone) {
    Show("\r\nThe wall cannot be written just now; your line was not added.", Attr(kBrightRed, kBlack));
    DoorGetKey(true);
  }
}

bool Blank(const std::string& text) {
  for (char c : text)
    if (c != ' ') return false;
  return true;
}

}  // namespace

std::vector<std::string> LastEntries(std::string_view contents, std::size_t count) {
  std::vector<std::string> entries;
  while (!contents.empty()) {
    const std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) entries.emplace_back(line);
    // A last line without a line end still counts: find gives npos, the line is the whole rest,
    // and the loop ends here.
    contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
  }
  // The size test keeps the iterator inside the vector; 25 entries with a count of 20 lose the
  // first 5.
  if (entries.size() > count) entries.erase(entries.begin(), entries.end() - static_cast<long>(count));
  return entries;
}

void Run(int argc, char** argv) {
  doorControl.programName = "One-Liner Wall";
  doorControl.configReader = DoorReadConfig;
  DoorParseCommandLine(argc, argv);
  DoorInit();
  DoorAutodetect(0);
  ShowWall();
  DoorSetCursor(kPromptRow, 1);
  Show("Add a line to the wall? (Y/N) ", Attr(kBrightGreen, kBlack));
  if (std::toupper(DoorGetAnswer("YN")) == 'Y') {
    DoorSetCursor(kPromptRow, 1);
    DoorClearLine();
    Show("Your line: ", Attr(kBrightGreen, kBlack));
    DoorSetAttrib(Attr(kWhite, kBlack));
    const std::string text = DoorInputLine(kMostText);
    if (!Blank(text)) AddLine(text);
    ShowWall();
  }
  DoorSetCursor(kPromptRow, 1);
  Show("Thanks for stopping by. Press any key.", Attr(kBrightGreen, kBlack));
  DoorGetKey(true);
  DoorExit(0, false);
}

}  // namespace wall
