// Stdio mode: the caller on the standard input and output the BBS gave the door. An anonymous
// pipe can be neither waited on nor written without waiting (it knows no overlapped I/O), so
// each side has a thread of its own.
#include <memory>

#include "doorkit/platform/windows/threaded_line.h"
#include "doorkit/platform/windows/windows_lines.h"

namespace doorkit {
namespace {

// A handle of the writing thread's own for standard output, so that the thread never writes
// to a handle closed meanwhile (and perhaps reused); it closes with the thread's end.
std::shared_ptr<void> OwnCopy(HANDLE handle) {
  HANDLE copy = nullptr;
  const HANDLE self = ::GetCurrentProcess();
  if (!::DuplicateHandle(self, handle, self, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) return nullptr;
  return std::shared_ptr<void>(copy, ::CloseHandle);
}

class StdioLine final : public ThreadedLine {
 public:
  StdioLine(HANDLE input, HANDLE output)
      : ThreadedLine(
            [input](std::span<unsigned char> into, bool& lost) -> std::size_t {
              DWORD n = 0;
              if (!::ReadFile(input, into.data(), static_cast<DWORD>(into.size()), &n, nullptr) || n == 0) lost = true;
              return n;
            },
            [copy = OwnCopy(output)](std::string_view bytes, bool& lost) -> std::size_t {
              DWORD n = 0;
              if (!copy || !::WriteFile(copy.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) ||
                  n == 0)
                lost = true;
              return n;
            }),
        output_(output) {}

 private:
  // Closing standard output ends the caller's side of the pipe (once the writing thread, which
  // may be in a write that waits, has let go of its copy).
  void EndCall() override {
    ::CloseHandle(output_);
    ::SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  }

  HANDLE output_;
};

}  // namespace

std::unique_ptr<Line> MakeStdioLine() {
  return std::make_unique<StdioLine>(::GetStdHandle(STD_INPUT_HANDLE), ::GetStdHandle(STD_OUTPUT_HANDLE));
}

}  // namespace doorkit
