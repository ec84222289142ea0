#pragma once
// Opening a shared file that the first node to need it makes.
#include <memory>
#include <span>

#include "common/shared_file.h"

namespace standings {

// Opens `path` for reading and writing, positioned at its start. Where no file exists it is
// made holding `initial`, unless another node makes it first, whose file is then opened
// rather than emptied; should that node delete it again before the open, it is made anew, for
// up to 20 seconds of the kit's clock. Null when the file can be neither opened nor made (the reason noted
// for FatalFileError, which the caller calls once it has closed what it holds).
std::unique_ptr<common::SharedFile> OpenOrMake(const char* path, std::span<const unsigned char> initial);

}  // namespace standings
