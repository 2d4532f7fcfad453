// The journal's bytes: a writer that encodes answers as they come, folding
// a run of equal records into one, and a reader that takes any bytes at all
// and either gives the records back or says why they are no journal.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/journal/journal_records.h"

namespace journal {

class JournalWriter {
 public:
  // The first bytes of a new journal of programs that speak `language`.
  static std::string header(std::string_view identity, std::string_view language = {});

  // A writer that goes on where the records of a journal end: the times of
  // its current section are steps from that section's last ones.
  JournalWriter() = default;
  JournalWriter(std::uint64_t steady, std::uint64_t wall) : steady_(steady), wall_(wall) {}

  void program(std::string_view file, bool breakKey);
  void keys(std::uint64_t steady, const std::vector<console::Key>& keys);
  void nothing();
  void early(std::uint64_t steady);
  void steady(std::uint64_t steady);
  void wall(std::uint64_t microsecondsSinceMidnight);
  void breakAfter(std::uint64_t looks);
  // PrinterWrite, PrinterFinish, Shell, Check, ExecFailed.
  void status(Tag tag, int value);
  void end(int exitStatus);
  // The programs speak `code` from here on.
  void language(std::string_view code);

  // The bytes encoded since the last call: every answer given so far, a
  // run's repeats up to now included (the run may go on).
  std::string take();

 private:
  void add(std::string record);
  // Writes the run's repeats so far, if any.
  void writeRepeats();
  // Ends the run: its repeats written, and the records of an unfinished
  // last round as they are.
  void closeRun();
  void writeRecord(std::string record);

  std::string out_;
  // The records written since the last run, the last few of them: a record
  // equal to one of these may start a run of the records from it on.
  std::vector<std::string> recent_;
  // A run: the records it repeats, how far the round now going has come,
  // the rounds done and not yet written.
  std::vector<std::string> period_;
  std::size_t round_ = 0;
  std::uint64_t repeats_ = 0;
  bool repeatsWritten_ = false;
  std::uint64_t steady_ = 0;
  std::uint64_t wall_ = 0;
};

struct ReadResult {
  std::optional<Journal> journal;
  std::string fault;  // why the bytes are no journal of this build, when they are not
};

// Reads a whole journal. A record cut off at the end is left out (the
// journal's `wholeBytes` stops before it); a journal of another build, a
// value out of its range, or anything past a limit is a fault. Bytes too few
// to hold the header and the first program's record are an empty journal
// (no records).
ReadResult readJournal(std::span<const std::uint8_t> bytes, std::string_view identity);

}  // namespace journal
