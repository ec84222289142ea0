#pragma once
// PC text colours and attributes (background * 16 + foreground): the door kit's, by the names
// the programs use.
#include "doorkit/colours.h"

namespace common {

using doorkit::Colour;
using enum doorkit::Colour;
using doorkit::Attr;

}  // namespace common
