// The window's title, and the notices that take its place for a while (the
// screenshot's file name): a title set meanwhile waits until the notice has
// been shown for its time.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace window {

class TitleNotices {
 public:
  using Clock = std::chrono::steady_clock;
  using Show = std::function<void(const std::string& utf8)>;

  TitleNotices(std::string title, Show show);

  void setTitle(const std::string& title);
  // Shows `notice` in the title until `until`.
  void notice(const std::string& notice, Clock::time_point until);
  // Puts the title back once the notice's time has come by `now`.
  void expire(Clock::time_point now);
  // When the notice shown ends, if one is.
  std::optional<Clock::time_point> deadline() const { return noticeUntil_; }

 private:
  std::string title_;
  Show show_;
  std::optional<Clock::time_point> noticeUntil_;
};

}  // namespace window
