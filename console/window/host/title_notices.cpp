/*
 * Decides whether show_ gets the title or a notice; a set noticeUntil_ means that a notice is up.
 */
#include "console/window/host/title_notices.h"

#include <utility>

namespace window {

TitleNotices::TitleNotices(std::string title, Show show)
    : title_(std::move(title)), show_(std::move(show)) {}

void TitleNotices::setTitle(const std::string& title) {
  title_ = title;
  if (!noticeUntil_) show_(title_);
}

// A second notice replaces the first along with its end time, even when the new time is earlier.
void TitleNotices::notice(const std::string& notice, Clock::time_point until) {
  show_(notice);
  noticeUntil_ = until;
}

void TitleNotices::expire(Clock::time_point now) {
  if (noticeUntil_ && now >= *noticeUntil_) {
    noticeUntil_.reset();
    show_(title_);
  }
}

}  // namespace window
