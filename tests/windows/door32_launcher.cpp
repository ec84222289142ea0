// A Windows BBS's part in the end-to-end game: connects to the scripted caller, passes the
// connected socket to the door as an inherited handle named in DOOR32.SYS (comm type 2), and
// ends with the door's errorlevel. -SNDBUF gives the socket a send buffer of that many bytes,
// as a connection to a slow caller has, in place of the system's own, which grows as it fills.
//   door32_launcher [-SNDBUF BYTES] PORT DIRECTORY PROGRAM [OPTION...]
#include <winsock2.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  int sendBuffer = 0;
  if (argc > 2 && std::string(argv[1]) == "-SNDBUF") {
    sendBuffer = std::atoi(argv[2]);
    argv += 2;
    argc -= 2;
  }
  if (argc < 4) {
    std::fprintf(stderr, "usage: door32_launcher [-SNDBUF BYTES] PORT DIRECTORY PROGRAM [OPTION...]\n");
    return 2;
  }
  WSADATA data{};
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return 2;
  const SOCKET caller = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (sendBuffer > 0)
    ::setsockopt(caller, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&sendBuffer), sizeof sendBuffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = ::htons(static_cast<u_short>(std::atoi(argv[1])));
  address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  if (caller == INVALID_SOCKET || ::connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    std::fprintf(stderr, "door32_launcher: cannot reach the caller on port %s\n", argv[1]);
    return 2;
  }
  ::SetHandleInformation(reinterpret_cast<HANDLE>(caller), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

  const std::string dropFile = std::string(argv[2]) + "\\DOOR32.SYS";
  std::ofstream(dropFile, std::ios::binary) << "2\r\n" << static_cast<unsigned long long>(caller)
                                            << "\r\n38400\r\nTest BBS\r\n1\r\nRemote Tester\r\nRemote Tester\r\n"
                                               "20\r\n60\r\n0\r\n1\r\n";

  std::string command = std::string("\"") + argv[3] + "\" -D \"" + dropFile + "\"";
  for (int i = 4; i < argc; ++i) command += std::string(" \"") + argv[i] + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION door{};
  if (!::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, argv[2], &startup, &door)) {
    std::fprintf(stderr, "door32_launcher: cannot start %s (error %lu)\n", argv[3], ::GetLastError());
    return 2;
  }
  ::closesocket(caller);  // the door holds the call now
  ::WaitForSingleObject(door.hProcess, INFINITE);
  DWORD errorlevel = 2;
  ::GetExitCodeProcess(door.hProcess, &errorlevel);
  return static_cast<int>(errorlevel);
}
