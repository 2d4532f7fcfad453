#include "console/terminal/sequence_joiner.h"

#include <cstddef>

namespace terminal {

namespace {

constexpr int kEsc = 27;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool isChar(const RawInput& in, int c) { return !in.keyCode && in.value == c; }

// Where a sequence starts that `inputs` end in the middle of, or kNone. The
// sequences are the ones the key translator knows: a control sequence
// (Esc [ parameters final), Esc O and a byte, and the strings a terminal
// sends (Esc _ or Esc ], up to BEL or Esc \).
std::size_t unfinishedStart(const std::vector<RawInput>& inputs) {
  const std::size_t n = inputs.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!isChar(inputs[i], kEsc)) continue;
    if (i + 1 == n) return i;
    const RawInput& next = inputs[i + 1];
    if (next.keyCode) continue;
    if (next.value == '[') {
      std::size_t j = i + 2;
      while (j < n && !inputs[j].keyCode && inputs[j].value >= 0x20 && inputs[j].value < 0x40) {
        ++j;
      }
      if (j == n) return i;
      // A final byte ends it; anything else breaks it off, and is looked
      // at on its own.
      const bool final = !inputs[j].keyCode && inputs[j].value >= 0x40 && inputs[j].value < 0x7F;
      i = final ? j : j - 1;
    } else if (next.value == 'O') {
      if (i + 2 == n) return i;
    } else if (next.value == '_' || next.value == ']') {
      std::size_t j = i + 2;
      while (j < n && !isChar(inputs[j], '\a') &&
             !(isChar(inputs[j], kEsc) && j + 1 < n && isChar(inputs[j + 1], '\\'))) {
        ++j;
      }
      if (j == n) return i;
      i = isChar(inputs[j], kEsc) ? j + 1 : j;
    }
  }
  return kNone;
}

// Whether `inputs` hold the device attributes whole (Esc [ ? parameters c),
// the last part of the answer to the start-up query.
bool holdsDeviceAttributes(const std::vector<RawInput>& inputs) {
  const std::size_t n = inputs.size();
  for (std::size_t i = 0; i + 2 < n; ++i) {
    if (!isChar(inputs[i], kEsc) || !isChar(inputs[i + 1], '[') || !isChar(inputs[i + 2], '?')) {
      continue;
    }
    std::size_t j = i + 3;
    while (j < n && !inputs[j].keyCode && inputs[j].value >= 0x30 && inputs[j].value < 0x40) ++j;
    if (j < n && isChar(inputs[j], 'c')) return true;
  }
  return false;
}

}  // namespace

std::vector<RawInput> SequenceJoiner::join(const std::vector<RawInput>& inputs, double now) {
  if (const std::optional<double> end = deadline(); end && now >= *end) held_.clear();
  if (inputs.empty()) return {};
  std::vector<RawInput> all = std::move(held_);
  held_.clear();
  // A terminal writes Alt with a key as Esc and the key at once; an Esc
  // that a read brought alone was the Esc key, whatever came next.
  if (all.size() == 1) all[0].alone = true;
  all.insert(all.end(), inputs.begin(), inputs.end());
  lastInput_ = now;
  if (awaitingAnswer_ && holdsDeviceAttributes(all)) awaitingAnswer_ = false;
  const std::size_t start = unfinishedStart(all);
  if (start != kNone) {
    held_.assign(all.begin() + static_cast<std::ptrdiff_t>(start), all.end());
    all.resize(start);
  }
  return all;
}

namespace {

// Whether what is held is no more than an Esc and the byte that may start a
// key's sequence after it.
bool escapeOnly(const std::vector<RawInput>& held) {
  return held.size() == 1 || (held.size() == 2 && (isChar(held[1], '[') || isChar(held[1], 'O')));
}

}  // namespace

std::optional<double> SequenceJoiner::deadline() const {
  if (held_.empty()) return std::nullopt;
  const bool key = escapeOnly(held_) && !awaitingAnswer_;
  return lastInput_ + (key ? kEscapeWaitSeconds : kAnswerWaitSeconds);
}

std::vector<RawInput> SequenceJoiner::expire(double now) {
  const std::optional<double> end = deadline();
  if (!end || now < *end) return {};
  std::vector<RawInput> gone = std::move(held_);
  held_.clear();
  if (!escapeOnly(gone) || isChar(gone.back(), '[')) gone.clear();
  return gone;
}

}  // namespace terminal
