#pragma once
// The text of pyte_screen.py, built into the test support (pyte_screen_script.cpp.in).
namespace testing_support {
extern const char kPyteScreenScript[];
}
