// DoorEditString: a field edited in place on the screen, within the characters its mask allows;
// and the kit's own line input for the local name prompt.
#include <cstring>
#include <string>

#include "doorkit/line/line_service.h"
#include "doorkit/session/session_internal.h"

namespace doorkit {
namespace {

// Both editors loop over NextEditKey until Enter ends them. DoorEditString applies each key to a
// copy of the text, asks FitsMask about the result, and only then adopts it and redraws through
// Field, so neither text nor screen takes on what the mask refuses. ReadTypedLine has no mask or
// cursor movement: it adds, echoes and rubs out at the end of the line.
bool Printable(unsigned char c) { return c >= 32 && c != 127; }

// '#' takes a digit; '*' (and any other mask character) a printable character.
bool Fits(char maskCharacter, char c) {
  // A plain char may be signed: without the cast, bytes above 127 would turn negative and fail the
  // test for 32.
  const auto u = static_cast<unsigned char>(c);
  if (maskCharacter == '#') return c >= '0' && c <= '9';
  return Printable(u);
}

bool FitsMask(std::string_view mask, std::string_view text) {
  // Keeps mask[i] in range below. A shorter text passes, so a half-filled field is valid: "1" fits
  // "###".
  if (text.size() > mask.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!Fits(mask[i], text[i])) return false;
  return true;
}

// The next key of the edit, extended keys included, with DEL read as Backspace.
DoorKey NextEditKey() {
  const DoorKey key = GetKeyEvent(true).key;
  return key == 127 ? doorkey::kBackspace : key;
}

struct Field {
  std::string text;
  std::string_view mask;
  int row;
  int column;
  char blank;

  void Draw(int attribute, char padding) const {
    DoorSetCursor(row, column);
    DoorSetAttrib(attribute);
    std::string shown = text;
    // Padding to the mask's width overwrites what a longer text left on the screen.
    shown.resize(mask.size(), padding);
    DoorDisplay(shown.data(), static_cast<int>(shown.size()), true);
  }
  void PlaceCursor(std::size_t position) const { DoorSetCursor(row, column + static_cast<int>(position)); }
};

}  // namespace

std::string ReadTypedLine(std::size_t most) {
  std::string line;
  for (;;) {
    const DoorKey key = NextEditKey();
    if (key == doorkey::kEnter) return line;
    if (key == doorkey::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        DoorPrintf("\b \b");
      }
    } else if (key <= 0xFF && Printable(static_cast<unsigned char>(key)) && line.size() < most) {
      line.push_back(static_cast<char>(key));
      DoorPutChar(static_cast<char>(key));
    }
  }
}

}  // namespace doorkit

void DoorEditString(char* text, const char* mask, int row, int column, int normalAttribute,
                    int highlightAttribute, char blank, int flags) {
  using namespace doorkit;
  Field field{{}, mask, row, column, blank};
  if (flags & kDoorEditKeepText) {
    field.text = text;
    // Cut to the mask's length, then shortened from the end until it fits: with "###", "12a4"
    // becomes "12a", then "12". An empty text fits, so the loop ends.
    if (field.text.size() > field.mask.size()) field.text.resize(field.mask.size());
    while (!FitsMask(field.mask, field.text)) field.text.pop_back();
  }
  std::size_t position = field.text.size();
  field.Draw(highlightAttribute, blank);
  field.PlaceCursor(position);
  for (;;) {
    const DoorKey key = NextEditKey();
    if (key == doorkey::kEnter) break;
    std::string edited = field.text;
    std::size_t moved = position;
    switch (key) {
      case doorkey::kBackspace:
        if (position > 0) edited.erase(--moved, 1);
        break;
      case doorkey::kDelete:
        if (position < edited.size()) edited.erase(position, 1);
        break;
      case doorkey::kLeft: moved = position > 0 ? position - 1 : 0; break;
      case doorkey::kRight: moved = position < edited.size() ? position + 1 : position; break;
      case doorkey::kHome: moved = 0; break;
      case doorkey::kEnd: moved = edited.size(); break;
      default:
        // The range test comes before the cast, which would fold a larger key code onto some
        // character.
        if (key <= 0xFF && Printable(static_cast<unsigned char>(key))) {
          edited.insert(position, 1, static_cast<char>(key));
          ++moved;
        }
        break;
    }
    // Deletions are tested too, as they shift the rest to other mask positions: in "##*", taking
    // the 1 out of "12a" would put the a under a '#', so the key is ignored.
    if (!FitsMask(field.mask, edited)) continue;  // Escape and keys the mask refuses change nothing
    if (edited != field.text) {
      field.text = edited;
      field.Draw(highlightAttribute, blank);
    }
    position = moved;
    field.PlaceCursor(position);
  }
  field.Draw(normalAttribute, ' ');
  DoorSetAttrib(normalAttribute);
  // Writes up to the mask's length plus the terminating null, so the caller's buffer must have
  // room for both.
  std::memcpy(text, field.text.c_str(), field.text.size() + 1);
}
