#pragma once
// Keys typed ahead, kept in the order they arrived until read. The queue is bounded: its
// readers take no more input than it has room for, and a key pushed onto a full queue is
// dropped, so a flood of input costs neither memory nor the session.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "doorkit/keys.h"

namespace doorkit {

struct KeyEvent {
  DoorKey key = doorkey::kNone;
  bool local = false;  // from the local keyboard or the sysop console
};

class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 128;

  // False when the queue is full and the key was dropped.
  bool Push(KeyEvent event) {
    if (count_ == kCapacity) return false;
    ring_[(head_ + count_) % kCapacity] = event;
    ++count_;
    return true;
  }
  // The key `i` places from the front (i < size()).
  KeyEvent TakeAt(std::size_t i) {
    const KeyEvent event = Slot(i);
    for (; i + 1 < count_; ++i) Slot(i) = Slot(i + 1);
    --count_;
    return event;
  }
  // Puts `event` back `i` places from the front (i <= size()); dropped when the queue is full.
  void InsertAt(std::size_t i, KeyEvent event) {
    if (count_ == kCapacity) return;
    for (std::size_t j = count_; j > i; --j) Slot(j) = Slot(j - 1);
    Slot(i) = event;
    ++count_;
  }
  std::optional<KeyEvent> Pop() {
    if (count_ == 0) return std::nullopt;
    const KeyEvent event = ring_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return event;
  }
  void Clear() { head_ = count_ = 0; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::size_t room() const { return kCapacity - count_; }

 private:
  KeyEvent& Slot(std::size_t i) { return ring_[(head_ + i) % kCapacity]; }

  std::array<KeyEvent, kCapacity> ring_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

// The keys one step of a decoder gives: never more than the bytes it has held back.
class KeyBatch {
 public:
  static constexpr std::size_t kCapacity = 40;
  void Add(DoorKey key) {
    if (count_ < kCapacity) keys_[count_++] = key;
  }
  std::size_t size() const { return count_; }
  DoorKey operator[](std::size_t i) const { return keys_[i]; }
  const DoorKey* begin() const { return keys_.data(); }
  const DoorKey* end() const { return keys_.data() + count_; }

 private:
  std::array<DoorKey, kCapacity> keys_{};
  std::size_t count_ = 0;
};

// How long after an ESC the decoders wait for the rest of a sequence before taking the ESC
// as a key of its own.
constexpr int kDefaultEscapeGapMs = 100;

// The clock of the bytes a decoder holds back: when they came, and when the gap has passed.
class HoldTimer {
 public:
  explicit HoldTimer(int gapMs) : gapMs_(gapMs) {}
  void set_gapMs(int gapMs) { gapMs_ = gapMs; }
  void Note(std::int64_t nowMs) { lastMs_ = nowMs; }
  bool Passed(std::int64_t nowMs) const { return nowMs - lastMs_ >= gapMs_; }
  std::int32_t MsLeft(std::int64_t nowMs) const {
    const std::int64_t left = lastMs_ + gapMs_ - nowMs;
    return left > 0 ? static_cast<std::int32_t>(left) : 0;
  }

 private:
  int gapMs_;
  std::int64_t lastMs_ = 0;
};

}  // namespace doorkit
