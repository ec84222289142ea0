/*
 * Takes the values of the configuration file's keywords into one shared settings object and then
 * fills the gaps. The keyword hook looks each keyword up in a table and lets the entry's function
 * store the value, so a further plain keyword needs only a further entry. Defaults go into
 * settings that are still empty, so they belong after everything that loads values.
 */
#include "cfgtool/editor_settings.h"

#include <cstdio>

#include "doorkit/ascii_text.h"
#include "doorkit/door.h"

namespace cfgtool {
namespace {

struct KeywordAction {
  std::string_view keyword;
  void (*apply)(EditorSettings& settings, std::string_view value);
};

// The last two entries ignore the value: the keyword's presence sets the flag, and no entry sets
// it back to false.
constexpr KeywordAction kKeptKeywords[] = {
    {"GAMESPERDAY", [](EditorSettings& s, std::string_view v) { s.gamesPerDay = v; }},
    {"ANSIBULLETIN", [](EditorSettings& s, std::string_view v) { s.ansiBulletin = v; }},
    {"ASCIIBULLETIN", [](EditorSettings& s, std::string_view v) { s.asciiBulletin = v; }},
    {"MAXIMUMDOORTIME", [](EditorSettings& s, std::string_view v) { s.maxDoorTime = v; }},
    {"INACTIVITYTIMEOUT", [](EditorSettings& s, std::string_view v) { s.inactivityTimeout = v; }},
    {"SYSOPNAME", [](EditorSettings& s, std::string_view v) { s.sysopName = v; }},
    {"SYSTEMNAME", [](EditorSettings& s, std::string_view v) { s.systemName = v; }},
    {"RECEIVEBUFFER", [](EditorSettings& s, std::string_view v) { s.receiveBuffer = v; }},
    {"TRANSMITBUFFER", [](EditorSettings& s, std::string_view v) { s.transmitBuffer = v; }},
    {"SWAPPINGDIR", [](EditorSettings& s, std::string_view v) { s.swappingDir = v; }},
    {"SWAPPINGNOEMS", [](EditorSettings& s, std::string_view) { s.swappingNoEms = true; }},
    {"SWAPPINGDISABLE", [](EditorSettings& s, std::string_view) { s.swappingDisable = true; }},
};

[[noreturn]] void RefuseCustomDropFile() {
  std::fputs("\nCBCFG.EXE will not read or save the \"Custom Door Information File\"\n", stdout);
  std::fputs("information.  Please create a new configuration file or edit your\n", stdout);
  std::fputs("current configuration file with an text editor.\n", stdout);
  std::fflush(stdout);
  DoorExit(1, false);
}

template <std::size_t Capacity>
void Default(FixedText<Capacity>& text, std::string_view value) {
  if (text.empty()) text = value;
}

}  // namespace

EditorSettings editorSettings;

void ReadEditorKeyword(const char* keyword, const char* value) {
  if (keyword == nullptr) return;
  // A null value counts as empty text, because a string_view must not be built from a null
  // pointer.
  const std::string_view text = value != nullptr ? value : "";
  if (doorkit::EqualsIgnoringCase(keyword, "CUSTOMFILELINE")) RefuseCustomDropFile();
  // The loop runs on after a match, but the table's keywords all differ, so at most one entry
  // applies. When a keyword comes twice, the later value stands.
  for (const KeywordAction& action : kKeptKeywords)
    if (doorkit::EqualsIgnoringCase(keyword, action.keyword)) action.apply(editorSettings, text);
}

void ApplyDefaults(EditorSettings& settings) {
  Default(settings.gamesPerDay, "2");
  Default(settings.bbsDir, "C:\\BBS");
  Default(settings.node, "1");
  Default(settings.maxDoorTime, "60");
  Default(settings.inactivityTimeout, "180");
}

}  // namespace cfgtool
