#pragma once
// What the session keeps: the caller's time, inactivity, the log and the status line.
namespace doorkit {

struct SessionState {};

}  // namespace doorkit
