// A look at a screen taken again until two looks in a row agree: a screen
// draws its prompt just after the rest, and a loaded machine can be looked
// at in between. After 50 looks, 150 ms apart, the last one is taken.
#pragma once

#include <chrono>
#include <thread>
#include <utility>

namespace grilli::test {

template <typename Look>
auto untilStill(Look look) -> decltype(look()) {
  decltype(look()) last{};
  for (int i = 0; i < 50; ++i) {
    auto now = look();
    if (now == last) return now;
    last = std::move(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  return last;
}

}  // namespace grilli::test
