// DoorReadConfig: the kit's configuration reader, installed by the programs as
// DoorControl::configReader and called by DoorInit.
#include <string>

#include "doorkit/config/config_syntax.h"
#include "doorkit/config/kit_settings.h"
#include "doorkit/kit_internal.h"
#include "doorkit/platform/files.h"
#include "doorkit/session/session_internal.h"

namespace {

// 4 << 20 is 4194304 bytes; the startup error below prints this number when a file is refused
// without another reason.
constexpr std::size_t kMostConfigBytes = 4 << 20;
// Must equal the initial value of DoorControl::configFileName. Otherwise an untouched name would
// count as chosen, and a missing file would end the door.
constexpr std::string_view kDefaultConfigName = "door.cfg";

std::optional<std::string> ReadNamedFile(const std::string& name) {
  if (name.empty()) return std::nullopt;
  return doorkit::ReadFileBytes(doorkit::ResolveFileName(name), kMostConfigBytes);
}

// The line being read, for warnings from the program's keyword hook.
struct LineBeingRead {
  std::string fileName;
  const doorkit::config::KeywordLine* line = nullptr;
};
// Shared at file level because the keyword hook is a plain function pointer, and DoorConfigWarning
// gets only a text.
LineBeingRead lineBeingRead;

void WarnAboutLine(std::string_view text) {
  const LineBeingRead& at = lineBeingRead;
  // Outside the reading loop there is no line to name, so the text goes out as it came.
  if (!at.line) return doorkit::WarnSysop(text, true);
  doorkit::WarnSysop(at.line->typed + " in " + at.fileName + " line " + std::to_string(at.line->lineNumber) + ": " +
                         std::string(text),
                     true);
}

bool IsProgramKeyword(const std::string& keyword) {
  for (const std::string& known : doorControl.programKeywords)
    if (known == keyword) return true;
  return false;
}

}  // namespace

void DoorConfigWarning(const char* text) { WarnAboutLine(text ? text : ""); }

// Tries the configured name, then its bare file name, and hands each keyword line first to the kit
// and then to the program's hook.
void DoorReadConfig() {
  auto& session = doorkit::Kit().session;
  std::string name = doorControl.configFileName.c_str();
  // Decided before `name` may be shortened below. A file given as an option counts as named even
  // when it is called door.cfg.
  const bool named = session.options.configFile.has_value() || name != kDefaultConfigName;

  std::optional<std::string> text = ReadNamedFile(name);
  if (!text) {
    // A DOS path: the bare file name after the last "\" or ":", in the working directory.
    const auto cut = name.find_last_of("\\:");
    // "C:\GAMES\MY.CFG" is tried again as "MY.CFG"; from here on `name` is the short form, also in
    // messages and in configPath.
    if (cut != std::string::npos) {
      name = name.substr(cut + 1);
      text = ReadNamedFile(name);
    }
  }
  if (!text) {
    // A missing default file is no error: the settings keep their defaults and configRead is not
    // set.
    if (!named) return;
    const std::string path = doorkit::ResolveFileName(name);
    std::string why = doorkit::WhyUnreadable(path);
    if (why.empty()) why = "not a plain file of at most " + std::to_string(kMostConfigBytes) + " bytes";
    doorkit::ReportStartupError("Unable to access configuration file. (" + doorkit::Located(path) + ": " + why + ")");
    // DoorExit does not return, so `text` holds a value from here on.
    DoorExit(1, false);
  }
  session.configRead = true;
  session.configPath = doorkit::ResolveFileName(name);
  lineBeingRead.fileName = name;
  DoorForEachKeywordLine(*text, [&session](const doorkit::config::KeywordLine& line) {
    lineBeingRead.line = &line;
    std::string warning;
    const bool kits = doorkit::config::ApplyKitKeyword(session.settings, line, &warning);
    if (!warning.empty()) WarnAboutLine(warning);
    // A program that lists no keywords gets no such warning, since the kit cannot tell which ones
    // its hook takes.
    if (!kits && !doorControl.programKeywords.empty() && !IsProgramKeyword(line.keyword))
      WarnAboutLine("no such keyword; the line is ignored");
    // The hook sees every line, the kit's own keywords and unknown ones included.
    if (doorControl.configKeywordHook) doorControl.configKeywordHook(line.keyword.c_str(), line.value.c_str());
  });
  // The pointer is good only during the callback; a later DoorConfigWarning must not follow it.
  lineBeingRead.line = nullptr;
}
