#pragma once
// What the line to the caller keeps: the transport's codecs and the keys typed ahead.
namespace doorkit {

struct LineState {};

}  // namespace doorkit
