// The journal's bytes: what the writer writes the reader gives back, runs
// folded; any end of the bytes leaves the whole records before it; and what
// no writer writes is refused with a reason.
#include "console/journal/journal_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace journal {
namespace {

// Written into the header and handed to the reader, which refuses a journal whose identity
// differs; the another_build case below counts on that.
constexpr std::string_view kIdentity = "test build";

// One answer of a journal, runs taken apart.
struct Answer {
  Tag tag;
  std::uint64_t value = 0;
  std::vector<console::Key> keys;
  std::string file;
  friend bool operator==(const Answer&, const Answer&) = default;
};

// The defaults keep an answer comparable as a whole: a field that its tag does not use has the
// same empty value on both sides.
Answer answer(Tag tag, std::uint64_t value = 0, std::vector<console::Key> keys = {},
              std::string file = {}) {
  return {tag, value, std::move(keys), std::move(file)};
}

// Every answer in order, the rounds of a run with their clocks moved on.
std::vector<Answer> answers(const Journal& j) {
  // Unfolds at two levels: a record stands for count answers of its own, and a Repeat stands for
  // further rounds of the records just before it.
  std::vector<Answer> out;
  const auto add = [&out](const Record& r, std::int64_t moved) {
    for (std::uint64_t i = 0; i < r.count; ++i) {
      // An empty look carries no value, so valueAt is not asked for it.
      const std::uint64_t v = r.tag == Tag::Nothing ? 0 : r.valueAt(i);
      // The sum is made in signed numbers because a round may move the time of day backwards.
      out.push_back(answer(r.tag, static_cast<std::uint64_t>(static_cast<std::int64_t>(v) + moved),
                           r.keys, r.file));
    }
  };
  for (std::size_t k = 0; k < j.records.size(); ++k) {
    const Record& r = j.records[k];
    if (r.tag != Tag::Repeat) {
      add(r, 0);
      continue;
    }
    // Rounds count from 1 because the group's own records, already added, are round 0. With a
    // Steady at 0, a steadyShift of 20000 and a count of 3, the rounds give 20000, 40000 and
    // 60000.
    for (std::uint64_t round = 1; round <= r.count; ++round) {
      // The group is the r.group records that end just before the Repeat. No Repeat can be among
      // them, since the reader refuses a group that reaches behind an earlier one, so one level of
      // unfolding is enough.
      for (std::size_t i = k - r.group; i < k; ++i) {
        const Record& each = j.records[i];
        const bool steady =
            each.tag == Tag::Steady || each.tag == Tag::Keys || each.tag == Tag::Early;
        // The time of day and the steady clock move by shifts of their own; a record with no clock
        // in it is repeated as it is.
        const std::int64_t shift = each.tag == Tag::Wall ? r.wallShift : steady ? r.steadyShift : 0;
        add(each, static_cast<std::int64_t>(round) * shift);
      }
    }
  }
  return out;
}

// A view and not a copy: the string must outlive the use of the span.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Some callers pass a temporary string and look at the result afterwards, so the journal it
// returns must own what it holds.
ReadResult read(const std::string& s) { return readJournal(bytesOf(s), kIdentity); }

// A journal with every kind of record, and the answers it holds.
struct Sample {
  std::string bytes;
  std::vector<Answer> expected;
};

// Each call on the writer is paired with the answer expected from it, in the same order. A new
// kind of record needs both lines here, and then the round trip and the cuts at every byte cover
// it too.
Sample sample() {
  Sample s;
  JournalWriter w;
  const auto add = [&s](Answer a) { s.expected.push_back(std::move(a)); };
  w.program("launcher", false);
  add(answer(Tag::Program, 0, {}, "launcher"));
  // Microseconds since midnight: 23:59:59.99 here and 00:00:00.02 next, a step of 30 ms over the
  // day's end that must not come back as a jump of a day.
  w.wall(86399'990000);  // ten milliseconds before midnight
  add(answer(Tag::Wall, 86399'990000));
  w.wall(20000);  // and past it
  add(answer(Tag::Wall, 20000));
  // Five readings 1000 apart, which the fold is to make one record; the test below counts the
  // Steady records.
  for (std::uint64_t t = 1000; t <= 5000; t += 1000) {
    w.steady(t);
    add(answer(Tag::Steady, t));
  }
  for (int i = 0; i < 3; ++i) {
    w.nothing();
    add(answer(Tag::Nothing));
  }
  w.keys(7000, {"x", console::extendedKey(console::scan::kUp), "\x84"});
  add(answer(Tag::Keys, 7000, {"x", console::extendedKey(console::scan::kUp), "\x84"}));
  w.early(7500);
  add(answer(Tag::Early, 7500));
  w.breakAfter(12);
  add(answer(Tag::Break, 12));
  // A status goes in as the number of its enumerator, so the expected values below (0, 1, 2)
  // follow the order of those enums.
  w.status(Tag::Shell, static_cast<int>(console::ShellStatus::Ran));
  add(answer(Tag::Shell, 0));
  w.status(Tag::Check, static_cast<int>(console::ExecStatus::Ok));
  add(answer(Tag::Check, 0));
  w.language("fi");
  add(answer(Tag::Language, 0, {}, "fi"));
  w.program("keski.PEL", true);
  add(answer(Tag::Program, 0, {}, "keski.PEL"));
  w.steady(9'000'000);  // a section's times start afresh
  add(answer(Tag::Steady, 9'000'000));
  w.status(Tag::PrinterWrite, static_cast<int>(console::PrinterStatus::OutOfPaper));
  add(answer(Tag::PrinterWrite, 2));
  w.status(Tag::PrinterFinish, static_cast<int>(console::PrinterStatus::Ok));
  add(answer(Tag::PrinterFinish, 0));
  w.status(Tag::ExecFailed, static_cast<int>(console::ExecStatus::NotFound));
  add(answer(Tag::ExecFailed, 1));
  w.end(130);
  add(answer(Tag::End, 130));
  // The header is not part of what take gives, so it is put in front once, before the first bytes
  // of the writer.
  s.bytes = JournalWriter::header(kIdentity, "en") + w.take();
  return s;
}

TEST(JournalFormat, WhatIsWrittenIsReadBackRunsFolded) {
  const Sample s = sample();
  const ReadResult r = read(s.bytes);
  ASSERT_TRUE(r.journal) << r.fault;
  EXPECT_EQ(answers(*r.journal), s.expected);
  EXPECT_EQ(r.journal->identity, kIdentity);
  EXPECT_EQ(r.journal->language, "en");
  // One section for each program record: launcher and keski.PEL.
  EXPECT_EQ(r.journal->sections.size(), 2u);
  EXPECT_TRUE(r.journal->finished());
  EXPECT_EQ(r.journal->wholeBytes, s.bytes.size());
  // The equal steps of the clock and the empty looks are a run each.
  std::size_t steadyRecords = 0;
  for (const Record& rec : r.journal->records) steadyRecords += rec.tag == Tag::Steady ? 1 : 0;
  // One for the run from 1000 to 5000 and one for the lone 9'000'000 of the second section.
  EXPECT_EQ(steadyRecords, 2u);
}

TEST(JournalFormat, ALongRunTakesAFewBytesAndCanGoOnAfterATake) {
  JournalWriter w;
  w.program("helppo.PEL", false);
  std::string bytes = JournalWriter::header(kIdentity) + w.take();
  // The size is measured from here, so that the header and the program's record do not count
  // towards the 64 bytes.
  const std::size_t start = bytes.size();
  for (int i = 0; i < 100000; ++i) {
    w.nothing();
    w.steady(static_cast<std::uint64_t>(i) * 20000);
    // Taken at rounds 0, 30000, 60000 and 90000. The writer has to remember the run over a take,
    // or each piece would begin it anew.
    if (i % 30000 == 0) bytes += w.take();  // a flush in the middle of the run
  }
  bytes += w.take();
  EXPECT_LT(bytes.size() - start, 64u);
  const ReadResult r = read(bytes);
  ASSERT_TRUE(r.journal) << r.fault;
  const std::vector<Answer> got = answers(*r.journal);
  // Two answers a round for 100000 rounds, and the program's own.
  ASSERT_EQ(got.size(), 200001u);
  EXPECT_EQ(got.back(), answer(Tag::Steady, 99999ull * 20000));
}

TEST(JournalFormat, AnEndAnywhereLeavesTheWholeRecordsBeforeIt) {
  const Sample s = sample();
  const std::vector<Answer> whole = answers(*read(s.bytes).journal);
  // From no bytes at all up to the whole journal, so each field of each record is cut at each of
  // its bytes.
  for (std::size_t n = 0; n <= s.bytes.size(); ++n) {
    const ReadResult r = read(s.bytes.substr(0, n));
    ASSERT_TRUE(r.journal) << "cut at " << n << ": " << r.fault;
    const std::vector<Answer> got = answers(*r.journal);
    // Has to stop the test on failure: std::equal below reads as many answers from whole as got
    // holds.
    ASSERT_LE(got.size(), whole.size()) << "cut at " << n;
    EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin())) << "cut at " << n;
    // The whole records can't end later than the bytes that were given; a tail cut in mid-record
    // lies between wholeBytes and n.
    EXPECT_LE(r.journal->wholeBytes, n);
    if (!got.empty()) {
      // What the next writer keeps reads the same.
      const ReadResult kept = read(s.bytes.substr(0, r.journal->wholeBytes));
      EXPECT_EQ(answers(*kept.journal), got) << "cut at " << n;
    }
  }
}

using namespace std::string_literals;

// Seven bits a byte, the lowest first, with the top bit set while more follow: 300 becomes AC 02.
// The do-while makes zero one byte and not none.
std::string numbers(std::initializer_list<std::uint64_t> values) {
  std::string r;
  for (std::uint64_t v : values) {
    do {
      const auto low = static_cast<char>(v & 0x7F);
      v >>= 7;
      r.push_back(static_cast<char>(low | (v ? 0x80 : 0)));
    } while (v);
  }
  return r;
}

// Bytes of a record: its tag, then numbers and raw bytes as given.
std::string record(char tag, std::initializer_list<std::uint64_t> values = {},
                   const std::string& raw = {}) {
  return std::string(1, tag) + numbers(values) + raw;
}

// Opens a valid section first, so that a case is refused for its own records and not for a missing
// program. After the six letters, the NUL is the byte that tells about the keyboard.
std::string journalOf(const std::string& records) {
  return JournalWriter::header(kIdentity) + record('S', {6}, "helppo\0"s) + records;
}

// The bytes are a std::string because many cases hold NULs, and why is only a part of the message,
// so the rest of its wording may change.
struct BadCase {
  const char* name;
  std::string bytes;
  const char* why;  // what the reader says
};

// GoogleTest finds this by the type's namespace. Without it a parameter is shown as a dump of the
// struct's raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadJournal : public testing::TestWithParam<BadCase> {};

// A refusal is an absent journal together with a reason. Checking the reason shows that the case
// failed at the rule it is meant for and not at an earlier one.
TEST_P(BadJournal, IsRefusedForWhatIsWrongWithIt) {
  const ReadResult r = read(GetParam().bytes);
  EXPECT_FALSE(r.journal);
  EXPECT_NE(r.fault.find(GetParam().why), std::string::npos) << r.fault;
}

// No single repeat here passes kMaxRepeat. With n one more than the whole quotient kMaxAnswers /
// kMaxRepeat, the rounds together pass kMaxAnswers.
std::string manyRuns(std::uint64_t n) {
  std::string runs = record('E');
  for (std::uint64_t i = 0; i < n; ++i) runs += record('R', {1, kMaxRepeat});
  return runs;
}

// In microseconds, as the clocks of the journal are.
const std::uint64_t kHour = 3600'000000ull;

// Steps of the time of day are zigzagged: 2n is n forward and 2n - 1 is n back, so 2 * kHour is an
// hour on and 2 * kHour - 1 an hour back. Thirty more rounds of one hour after 01:00 would reach
// 31 h. Lengths past a limit come with no bytes after them: they must be refused by the number
// alone, since merely missing bytes count as a journal cut short.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadJournal,
    testing::Values(
        BadCase{"not_a_journal", "#!/bin/sh\nrm -rf ~\n", "ei päiväkirja"},
        BadCase{"another_build", JournalWriter::header("another build") + record('S', {1}, "a\0"s),
                "toisen käännöksen"},
        BadCase{"an_identity_past_its_limit", std::string(kMagic) + numbers({1000}), "tunniste"},
        BadCase{"larger_than_any_journal", journalOf(std::string(kMaxJournalBytes, 'E')),
                "suurempi"},
        BadCase{"a_language_of_no_letters", JournalWriter::header(kIdentity, "e1"),
                "kielen tunnus"},
        BadCase{"a_language_past_its_limit", JournalWriter::header(kIdentity, std::string(17, 'e')),
                "kielen tunnus"},
        BadCase{"a_change_to_a_language_of_no_letters", journalOf(record('L', {2}, "E1")),
                "kielen tunnus"},
        BadCase{"no_program_first", JournalWriter::header(kIdentity) + record('E'),
                "ei ala ohjelmasta"},
        BadCase{"an_unknown_record", journalOf("?"), "tuntematon tietue"},
        BadCase{"a_program_name_with_a_directory",
                JournalWriter::header(kIdentity) + record('S', {9}, "../../sh\0"s),
                "ei ole tiedostonimi"},
        BadCase{"a_program_name_too_long", JournalWriter::header(kIdentity) + record('S', {65}),
                "nimen pituus"},
        BadCase{"a_keyboard_neither_with_nor_without",
                JournalWriter::header(kIdentity) + record('S', {1}, "a\2"s), "näppäimistö"},
        BadCase{"keys_without_a_key", journalOf(record('K', {0, 0})), "ilman näppäintä"},
        BadCase{"more_keys_than_the_buffer_holds", journalOf(record('K', {0, 5000})),
                "näppäinten määrä"},
        BadCase{"a_nul_key", journalOf(record('K', {0, 1}, "\0\0"s)), "mikään näppäimistö"},
        BadCase{"a_scan_code_of_no_key", journalOf(record('K', {0, 1}, "\0\x01"s)),
                "mikään näppäimistö"},
        BadCase{"a_steady_step_of_years", journalOf(record('M', {kMaxSteadyStep + 1})),
                "tasaisen kellon"},
        BadCase{"a_steady_clock_past_its_range",
                journalOf(record('M', {kMaxSteadyStep}) + record('R', {1, kMaxRepeat})),
                "yli rajojensa"},
        BadCase{"a_time_of_day_past_midnight", journalOf(record('W', {2 * kDayMicroseconds})),
                "yli vuorokauden"},
        BadCase{"a_time_of_day_before_midnight", journalOf(record('W', {1})),  // -1 zigzagged
                "kellonaika"},
        BadCase{"a_run_of_times_past_midnight",
                journalOf(record('W', {2 * kHour}) + record('R', {1, 30})), "kellonaika"},
        // 22 h, then each round half past 23 and half past 22: half an hour
        // later each round, so the first reading of the second round is at
        // midnight while its last is not.
        BadCase{
            "a_run_of_two_times_past_midnight",
            journalOf(record('W', {2 * 22 * kHour}) + record('M', {5}) + record('W', {3 * kHour}) +
                      record('M', {5}) + record('W', {2 * kHour - 1}) + record('R', {4, 1})),
            "kellonaika"},
        BadCase{"a_status_of_no_device", journalOf(record('p', {9})), "tila"},
        BadCase{"an_exit_status_past_a_byte", journalOf(record('Z', {256})), "tila"},
        BadCase{"records_after_the_end", journalOf(record('Z', {0}) + record('E')),
                "lopun jälkeen"},
        BadCase{"a_repeated_program", journalOf(record('R', {1, 1})), "edellisen toiston taakse"},
        BadCase{"a_repeat_of_records_before_a_run",
                journalOf(record('E') + record('M', {1}) + record('R', {2, 1}) + record('E') +
                          record('R', {3, 1})),
                "edellisen toiston taakse"},
        BadCase{"a_repeat_of_too_many_records",
                journalOf(std::string(9, 'E') + record('R', {9, 1})), "toiston pituus"},
        BadCase{"a_repeat_of_nothing", journalOf(record('E') + record('R', {1, 0})),
                "tyhjän toisto"},
        BadCase{"a_huge_repeat", journalOf(record('E') + record('R', {1, kMaxRepeat + 1})),
                "toistojen määrä"},
        BadCase{"too_many_answers", journalOf(manyRuns(kMaxAnswers / kMaxRepeat + 1)),
                "liian monta vastausta"},
        BadCase{"a_number_not_in_its_shortest_form", journalOf("M\x80\x00"s),
                "lyhimmässä muodossaan"},
        BadCase{"a_number_past_64_bits", journalOf("B\xff\xff\xff\xff\xff\xff\xff\xff\xff\x7f"s),
                "liian suuri"},
        BadCase{"a_break_after_absurdly_many_looks", journalOf(record('B', {kMaxBreakLooks + 1})),
                "katseiden määrä"}),
    [](const testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

// Nothing, a piece of the magic and a bare header: a recording may have ended before its first
// program was written, and that is no fault.
TEST(JournalFormat, TooFewBytesForAProgramAreAnEmptyJournal) {
  for (const std::string& bytes :
       {std::string(), std::string(kMagic.substr(0, 2)), JournalWriter::header(kIdentity)}) {
    const ReadResult r = read(bytes);
    ASSERT_TRUE(r.journal) << r.fault;
    EXPECT_TRUE(r.journal->records.empty());
  }
}

// Plain keys are one byte; an extended key is a NUL and a scan code, and the code must be one that
// a key gives. The lone NUL is built by length, as a literal would end at it and be the empty key.
TEST(JournalFormat, KeysAreThoseOfAKeyboard) {
  EXPECT_TRUE(isMachineKey("\r"));
  EXPECT_TRUE(isMachineKey("\x03"));
  EXPECT_TRUE(isMachineKey(console::extendedKey(console::scan::kF1)));
  EXPECT_TRUE(isMachineKey(console::extendedKey('\x8C')));  // Alt+F12
  EXPECT_TRUE(isMachineKey(console::extendedKey('\x1E')));  // Alt+A
  EXPECT_FALSE(isMachineKey(""));
  EXPECT_FALSE(isMachineKey(std::string(1, '\0')));
  EXPECT_FALSE(isMachineKey("ab"));
  EXPECT_FALSE(isMachineKey(console::extendedKey('\x01')));
}

}  // namespace
}  // namespace journal
