// The journal of a program chain: everything the machine asked the world, in
// the order it asked, so that the same answers bring the machine back to the
// same state. One record for each answer (runs of equal ones folded into
// one), the programs of the chain each starting a section of their own.
//
// On disk: the magic bytes, the build's identity and the language the
// programs spoke (a typed answer is read in it), then the records, each
// a tag byte and its fields as unsigned LEB128 numbers (a time as the step
// from the previous one). A run is one record: the last few records, so
// many times more, each time with the same steps of the clocks (a poll loop
// that looks at the clock and the keyboard by turns). Nothing is ever
// rewritten: the journal grows at its end, and the reader leaves out a last
// record that was cut off.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"

namespace journal {

inline constexpr std::string_view kMagic = "OGJ\x01";

// What a journal may hold: anything past these limits is not a journal
// this program wrote, and no replay of it can run away.
inline constexpr std::size_t kMaxJournalBytes = 4 << 20;
inline constexpr std::size_t kMaxIdentityBytes = 128;
inline constexpr std::size_t kMaxLanguageBytes = 16;
inline constexpr std::size_t kMaxFileNameBytes = 64;
inline constexpr std::size_t kMaxKeysPerAnswer = console::kTypeAheadKeys;
inline constexpr std::uint64_t kMaxRepeat = 1 << 20;
// The most records that one run repeats.
inline constexpr std::size_t kMaxGroup = 8;
// The answers of all records and their repeats together.
inline constexpr std::uint64_t kMaxAnswers = 1 << 22;
// The steady clock's readings in microseconds: a step of more than a year
// between two, or a reading past 2^52, is not a clock.
inline constexpr std::uint64_t kMaxSteadyStep = 366ull * 86400 * 1000000;
inline constexpr std::uint64_t kMaxSteady = 1ull << 52;
inline constexpr std::uint64_t kDayMicroseconds = 86400ull * 1000000;
// The machine's operations between two answers all look for a Break.
inline constexpr std::uint64_t kMaxBreakLooks = 1ull << 32;

enum class Tag : std::uint8_t {
  Program = 'S',        // a program starts: its file, whether its keyboard has a Break key
  Keys = 'K',           // a look at the keyboard found keys: their time, then the keys
  Nothing = 'E',        // a look at the keyboard found nothing in its time
  Early = 'e',          // a look found nothing before its time was up (a Break came): its time
  Steady = 'M',         // the steady clock's reading
  Wall = 'W',           // the seconds since midnight
  Break = 'B',          // a Break, after this many looks that found none
  PrinterWrite = 'p',   // what the printer said to bytes
  PrinterFinish = 'f',  // and to the end of the print job
  Shell = 's',          // what the command interpreter said
  Check = 'c',          // whether a program file can start
  ExecFailed = 'x',     // the start of a program file failed
  End = 'Z',            // the chain ended by itself, with this exit status
  Language = 'L',       // the programs speak this language from here on (a resume asked it)
  Repeat = 'R',         // the last records (how many), this many times more
};

// One answer, or a run of equal ones, with every time made absolute; or the
// repeat of the records before it.
struct Record {
  Tag tag = Tag::Nothing;
  // Steady, Keys, Early: the steady clock in microseconds; Wall: microseconds
  // since midnight; Break: the looks that found none; the statuses and End:
  // the value.
  std::uint64_t value = 0;
  // A run of one record: `count` answers, the i-th (from 0) at `value` plus
  // i steps. A Repeat: its records `count` times more.
  std::uint64_t count = 1;
  std::int64_t step = 0;
  std::vector<console::Key> keys;  // Keys
  std::string file;                // Program; Language: its code
  bool breakKey = false;           // Program
  // A Repeat: how many records before it it repeats (at least two: one is
  // a run of its own), and how far each time moves the clocks on.
  std::size_t group = 0;
  std::int64_t steadyShift = 0;
  std::int64_t wallShift = 0;

  // The i-th answer's time of a run.
  std::uint64_t valueAt(std::uint64_t i) const;
};

// A journal as read: its records, where each program's section starts, and
// how many bytes of it are whole records (an end at any moment leaves the
// last one cut off, which the next writer overwrites).
struct Journal {
  std::string identity;
  std::string language;  // empty: the programs' own, Finnish
  std::vector<Record> records;
  std::vector<std::size_t> sections;  // the index of each Program record
  std::size_t wholeBytes = 0;
  bool finished() const { return !records.empty() && records.back().tag == Tag::End; }
};

// Whether the key is one that a keyboard of the machine can give: a byte
// other than NUL, or NUL and a scan code of the PC keyboard.
bool isMachineKey(const console::Key& key);

// A program file's name as a section names it: short, no directory.
bool isProgramFileName(std::string_view name);

// A language's code as a journal names it: a few small letters.
bool isLanguageCode(std::string_view code);

}  // namespace journal
