/*
 * Turns a program's answers into compact journal bytes and reads them back into a Journal.
 * JournalWriter stores clock times as steps, so that answers at an even pace have equal bytes, and
 * folds rounds of equal records into Repeat records until take() fetches the bytes. readJournal
 * checks the header, then a Reader takes record after record from Bytes and moves the same clocks
 * along. A record cut off at the end is dropped, while a Fault refuses the whole journal. The
 * layout and the run rules are shared, so a change to one side needs the same change on the other.
 */
#include "console/journal/journal_format.h"

#include <algorithm>

#include "console/pc_keys.h"
#include "language/catalogue.h"

namespace journal {

namespace {

// Seven bits go in each byte, lowest first, and the high bit says that more follow: 300 becomes AC
// 02 in hex. Zero still takes one byte.
void putNumber(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Puts the sign in the lowest bit so that small steps back stay short too: 0, -1, 1, -2 become 0,
// 1, 2, 3.
std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

std::int64_t unzigzag(std::uint64_t v) {
  return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

std::string tagged(Tag tag) { return std::string(1, static_cast<char>(tag)); }

// The step between two times of day: past midnight it goes back.
std::int64_t wallStep(std::uint64_t from, std::uint64_t to) {
  return static_cast<std::int64_t>(to) - static_cast<std::int64_t>(from);
}

}  // namespace

// ---- the writer ------------------------------------------------------------

std::string JournalWriter::header(std::string_view identity, std::string_view language) {
  std::string out(kMagic);
  putNumber(out, identity.size());
  out += identity;
  putNumber(out, language.size());
  out += language;
  return out;
}

// Holds back a record that continues the open run and writes any other that starts none. period_
// is the run's group, round_ the place in it of the next record expected, and repeats_ the whole
// rounds not yet written. For A B A B C, A and B are written, the second A opens a run of two, the
// second B completes a round, and C closes the run: A, B, Repeat 2 1, C.
void JournalWriter::add(std::string record) {
  if (!period_.empty()) {
    if (record == period_[round_]) {
      if (++round_ == period_.size()) {
        round_ = 0;
        if (++repeats_ == kMaxRepeat) writeRepeats();
      }
      return;
    }
    closeRun();
  }
  // A record equal to one of the last few starts a run of those from it on;
  // it is written only if the run breaks off before its first round ends.
  for (std::size_t g = 1; g <= recent_.size(); ++g) {
    if (recent_[recent_.size() - g] != record) continue;
    period_.assign(recent_.end() - static_cast<std::ptrdiff_t>(g), recent_.end());
    // In a group of one the record is itself a whole round, so one repeat counts already; in a
    // longer group it is only the first of g.
    round_ = 1 % g;
    repeats_ = g == 1 ? 1 : 0;
    return;
  }
  writeRecord(std::move(record));
}

void JournalWriter::writeRecord(std::string record) {
  out_ += record;
  recent_.push_back(std::move(record));
  if (recent_.size() > kMaxGroup) recent_.erase(recent_.begin());
}

// Leaves the run open: after a take() another Repeat of the same group may follow directly, and
// the reader adds its rounds to the one before.
void JournalWriter::writeRepeats() {
  if (repeats_ == 0) return;
  out_ += tagged(Tag::Repeat);
  putNumber(out_, period_.size());
  putNumber(out_, repeats_);
  repeats_ = 0;
  repeatsWritten_ = true;
}

void JournalWriter::closeRun() {
  if (period_.empty()) return;
  writeRepeats();
  // A run repeats only records written since the last run.
  if (repeatsWritten_) recent_.clear();
  repeatsWritten_ = false;
  // add() held these records of the broken round back. They go out as plain records after the
  // Repeat, which keeps the answers in order, and are copied first because the group is cleared.
  std::vector<std::string> unfinished(period_.begin(),
                                      period_.begin() + static_cast<std::ptrdiff_t>(round_));
  period_.clear();
  round_ = 0;
  for (std::string& r : unfinished) writeRecord(std::move(r));
}

void JournalWriter::program(std::string_view file, bool breakKey) {
  std::string r = tagged(Tag::Program);
  putNumber(r, file.size());
  r += file;
  r.push_back(breakKey ? '\1' : '\0');
  // Each section's times start from nothing: a program's clocks are its own.
  steady_ = 0;
  wall_ = 0;
  // The record goes straight to out_ and not through add(), so no run spans the start of a
  // program.
  closeRun();
  out_ += r;
  recent_.clear();
}

void JournalWriter::keys(std::uint64_t steady, const std::vector<console::Key>& keys) {
  std::string r = tagged(Tag::Keys);
  putNumber(r, steady - steady_);
  steady_ = steady;
  putNumber(r, keys.size());
  // Keys are joined without lengths: a leading zero byte tells the reader that a second byte
  // belongs to the key.
  for (const console::Key& k : keys) r += k;
  add(std::move(r));
}

void JournalWriter::nothing() { add(tagged(Tag::Nothing)); }

void JournalWriter::early(std::uint64_t steady) {
  std::string r = tagged(Tag::Early);
  putNumber(r, steady - steady_);
  steady_ = steady;
  add(std::move(r));
}

// The time must not go back, as the unsigned difference would wrap. Times of 1000, 2000 and 3000
// in a new section all store the step 1000, so the three equal records become one and a Repeat 1
// 2.
void JournalWriter::steady(std::uint64_t steady) {
  std::string r = tagged(Tag::Steady);
  putNumber(r, steady - steady_);
  steady_ = steady;
  add(std::move(r));
}

void JournalWriter::wall(std::uint64_t microsecondsSinceMidnight) {
  std::string r = tagged(Tag::Wall);
  putNumber(r, zigzag(wallStep(wall_, microsecondsSinceMidnight)));
  wall_ = microsecondsSinceMidnight;
  add(std::move(r));
}

void JournalWriter::breakAfter(std::uint64_t looks) {
  std::string r = tagged(Tag::Break);
  putNumber(r, looks);
  add(std::move(r));
}

void JournalWriter::status(Tag tag, int value) {
  std::string r = tagged(tag);
  putNumber(r, static_cast<std::uint64_t>(value));
  add(std::move(r));
}

void JournalWriter::end(int exitStatus) { status(Tag::End, exitStatus & 0xFF); }

// Closes the run as a program record does, but the clocks go on.
void JournalWriter::language(std::string_view code) {
  std::string r = tagged(Tag::Language);
  putNumber(r, code.size());
  r += code;
  closeRun();
  out_ += r;
  recent_.clear();
}

std::string JournalWriter::take() {
  // A round half done ends the run: what it held back is written, so that
  // every answer given so far is in what is taken.
  if (round_ != 0) {
    closeRun();
  } else {
    // Between rounds nothing is held back but the count, so the run can go on in the next part
    // taken.
    writeRepeats();
  }
  std::string out = std::move(out_);
  out_.clear();
  return out;
}

// ---- the reader ------------------------------------------------------------

namespace {

// The largest status value of each record that holds one.
std::optional<std::uint64_t> statusLimit(Tag tag) {
  switch (tag) {
    case Tag::PrinterWrite:
    case Tag::PrinterFinish:
      return static_cast<std::uint64_t>(console::PrinterStatus::OtherFailure);
    case Tag::Shell: return static_cast<std::uint64_t>(console::ShellStatus::CannotStart);
    case Tag::Check:
    case Tag::ExecFailed: return static_cast<std::uint64_t>(console::ExecStatus::OtherFailure);
    case Tag::End: return 255;
    default: return std::nullopt;
  }
}

// A new tag has to be listed here, and needs a case in Reader::record or a limit in statusLimit as
// well.
bool isTag(std::uint8_t b) {
  switch (static_cast<Tag>(b)) {
    case Tag::Program:
    case Tag::Keys:
    case Tag::Nothing:
    case Tag::Early:
    case Tag::Steady:
    case Tag::Wall:
    case Tag::Break:
    case Tag::PrinterWrite:
    case Tag::PrinterFinish:
    case Tag::Shell:
    case Tag::Check:
    case Tag::ExecFailed:
    case Tag::End:
    case Tag::Language:
    case Tag::Repeat: return true;
  }
  return false;
}

// A reason in the chosen language, in UTF-8.
std::string said(std::string_view text) { return language::utf8(text); }

// What stopped the reading of a record: the bytes ran out (the last record
// was cut off), or they hold what no writer writes.
struct Cut {};
struct Fault {
  std::string why;
};

class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> b) : b_(b) {}
  std::size_t at() const { return at_; }
  bool atEnd() const { return at_ == b_.size(); }

  std::uint8_t byte() {
    if (at_ == b_.size()) throw Cut{};
    return b_[at_++];
  }

  std::uint64_t number() {
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t b = byte();
      // Nine bytes hold 63 bits, so the tenth has room for a single one.
      if (shift == 63 && b > 1) throw Fault{said(MSG("liian suuri luku"))};
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) {
        // The shortest form only: one value, one encoding.
        if (shift > 0 && b == 0) throw Fault{said(MSG("luku ei lyhimmässä muodossaan"))};
        return v;
      }
      if (shift == 63) throw Fault{said(MSG("liian suuri luku"))};
    }
  }

  std::uint64_t numberUpTo(std::uint64_t limit, std::string_view what) {
    const std::uint64_t v = number();
    if (v > limit) {
      throw Fault{language::format(language::utf8(MSG("%s ei ole rajoissaan")), {said(what)})};
    }
    return v;
  }

  std::string text(std::size_t length) {
    // at_ never passes the size, so this subtraction cannot wrap, whereas at_ + length could for a
    // huge length.
    if (b_.size() - at_ < length) throw Cut{};
    std::string s(reinterpret_cast<const char*>(b_.data() + at_), length);
    at_ += length;
    return s;
  }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t at_ = 0;
};

// Carries the clocks and the state of runs from record to record, so one Reader has to read the
// whole journal in order. A Cut or Fault may leave that state half moved, and reading ends there;
// a plain record enters the journal only once it is complete.
class Reader {
 public:
  explicit Reader(Bytes& in) : in_(in) {}

  // Reads one record into the journal.
  void record(Journal& j) {
    const std::uint8_t t = in_.byte();
    if (!isTag(t)) throw Fault{said(MSG("tuntematon tietue"))};
    const auto tag = static_cast<Tag>(t);
    // With a program always first, repeat() can count on a record to look back at.
    if (j.records.empty() && tag != Tag::Program)
      throw Fault{said(MSG("päiväkirja ei ala ohjelmasta"))};
    if (j.finished()) throw Fault{said(MSG("tietueita lopun jälkeen"))};
    if (tag == Tag::Repeat) {
      repeat(j);
      return;
    }
    Record r;
    r.tag = tag;
    switch (tag) {
      case Tag::Program: program(r); break;
      case Tag::Keys:
        steadyStep(r);
        keys(r);
        break;
      case Tag::Early:
      case Tag::Steady: steadyStep(r); break;
      case Tag::Wall: wallStep(r); break;
      case Tag::Break: r.value = in_.numberUpTo(kMaxBreakLooks, MSG("katseiden määrä")); break;
      case Tag::Language: {
        r.file = in_.text(in_.numberUpTo(kMaxLanguageBytes, MSG("kielen tunnus")));
        if (!isLanguageCode(r.file)) throw Fault{said(MSG("kielen tunnus ei kelpaa"))};
        break;
      }
      case Tag::Nothing: break;
      // The tags that come here all have a limit in statusLimit, so the optional is not empty.
      default: r.value = in_.numberUpTo(*statusLimit(tag), MSG("tila")); break;
    }
    countAnswers(1);
    if (tag == Tag::Program || tag == Tag::Language) {
      if (tag == Tag::Program) j.sections.push_back(j.records.size());
      sinceRun_ = 0;
    } else {
      ++sinceRun_;
    }
    openRun_ = 0;
    j.records.push_back(std::move(r));
  }

 private:
  // Counts answers as they are played, not records, since a short Repeat can stand for very many:
  // a group of 2 repeated 500 times adds 1000.
  void countAnswers(std::uint64_t n) {
    answers_ += n;
    if (answers_ > kMaxAnswers) throw Fault{said(MSG("liian monta vastausta"))};
  }

  void program(Record& r) {
    const std::size_t length = in_.numberUpTo(kMaxFileNameBytes, MSG("ohjelman nimen pituus"));
    r.file = in_.text(length);
    if (!isProgramFileName(r.file)) throw Fault{said(MSG("ohjelman nimi ei ole tiedostonimi"))};
    const std::uint8_t breakKey = in_.byte();
    if (breakKey > 1) throw Fault{said(MSG("ohjelman näppäimistö ei ole rajoissaan"))};
    r.breakKey = breakKey == 1;
    steady_ = 0;
    wall_ = 0;
  }

  void steadyStep(Record& r) {
    const std::uint64_t step = in_.numberUpTo(kMaxSteadyStep, MSG("tasaisen kellon askel"));
    if (steady_ + step > kMaxSteady) throw Fault{said(MSG("tasainen kello yli rajojensa"))};
    steady_ += step;
    r.value = steady_;
    r.step = static_cast<std::int64_t>(step);
  }

  void wallStep(Record& r) {
    const std::int64_t step = unzigzag(in_.number());
    const auto day = static_cast<std::int64_t>(kDayMicroseconds);
    // Checked before the addition below, which a huge step could overflow. From 23:59:59 to
    // 00:00:01 the step is -86398 seconds, held in microseconds, and is allowed.
    if (step <= -day || step >= day) throw Fault{said(MSG("kellonajan askel yli vuorokauden"))};
    const std::int64_t to = static_cast<std::int64_t>(wall_) + step;
    // The writer takes the plain difference of two times of day.
    if (to < 0 || to >= day) throw Fault{said(MSG("kellonaika ei ole rajoissaan"))};
    wall_ = static_cast<std::uint64_t>(to);
    r.value = wall_;
    r.step = step;
  }

  void keys(Record& r) {
    const std::uint64_t count = in_.numberUpTo(kMaxKeysPerAnswer, MSG("näppäinten määrä"));
    if (count == 0) throw Fault{said(MSG("näppäimet ilman näppäintä"))};
    for (std::uint64_t i = 0; i < count; ++i) {
      console::Key k(1, static_cast<char>(in_.byte()));
      if (k[0] == '\0') k.push_back(static_cast<char>(in_.byte()));
      if (!isMachineKey(k)) throw Fault{said(MSG("näppäin, jota mikään näppäimistö ei anna"))};
      r.keys.push_back(std::move(k));
    }
  }

  // R g n: the last g records n times more. A run that a flush cut in two
  // goes on in the R right after it.
  void repeat(Journal& j) {
    const std::size_t g = in_.numberUpTo(kMaxGroup, MSG("toiston pituus"));
    const std::uint64_t n = in_.numberUpTo(kMaxRepeat, MSG("toistojen määrä"));
    if (g == 0 || n == 0) throw Fault{said(MSG("tyhjän toisto"))};
    // openRun_ is the group length of a Repeat read directly before, so an equal g carries that
    // run on.
    const bool goesOn = openRun_ == g;
    // A group may hold only plain records read since the last run, the counterpart of clearing
    // recent_ in closeRun(). Each of them therefore stands for one answer, and its step counts
    // once in the shifts below.
    if (!goesOn && g > sinceRun_) throw Fault{said(MSG("toisto ulottuu edellisen toiston taakse"))};
    countAnswers(n * g);
    Record& last = j.records.back();
    // A group of one gets no Repeat record; the count of the repeated record grows instead. A
    // Steady record at 1000 with step 1000, then Repeat 1 2, leaves the clock at 3000. A Wall step
    // must not move the steady clock, hence the 0.
    if (g == 1) {
      last.count += n;
      moveSteadyClock(n, last.tag == Tag::Wall ? 0 : last.step);
      if (last.tag == Tag::Wall) checkTimesOfDay(j.records.end() - 1, j.records.end(), 0);
    } else if (goesOn) {
      last.count += n;
      // The steady clock has passed the earlier rounds already and moves by the new n only. Times
      // of day are reckoned from the group's own records, just before this Repeat, and so need the
      // full count.
      moveSteadyClock(n, last.steadyShift);
      checkTimesOfDay(j.records.end() - 1 - static_cast<std::ptrdiff_t>(g), j.records.end() - 1,
                      static_cast<std::int64_t>(last.count) * last.wallShift);
    } else {
      Record r;
      r.tag = Tag::Repeat;
      r.count = n;
      r.group = g;
      const auto first = j.records.end() - static_cast<std::ptrdiff_t>(g);
      // Sums how far one round moves each clock: steady steps of 400 and 600 give a shift of 1000,
      // so three more rounds move that clock by 3000.
      for (auto each = first; each != j.records.end(); ++each) {
        if (each->tag == Tag::Wall) {
          r.wallShift += each->step;
        } else if (each->tag == Tag::Steady || each->tag == Tag::Keys || each->tag == Tag::Early) {
          r.steadyShift += each->step;
        }
      }
      // Checking the last round is enough: the first was checked as it was read, and the others
      // lie between. It is done before the push, which may invalidate the iterators.
      checkTimesOfDay(first, j.records.end(), static_cast<std::int64_t>(n) * r.wallShift);
      moveSteadyClock(n, r.steadyShift);
      j.records.push_back(std::move(r));
    }
    sinceRun_ = 0;
    openRun_ = g;
  }

  // The steady clock after n more answers or rounds that each move it on by
  // the step, within its range.
  void moveSteadyClock(std::uint64_t n, std::int64_t steadyStep) {
    const auto step = static_cast<std::uint64_t>(steadyStep);
    // Dividing keeps n * step from overflowing: with 10 left and a step of 3, n may be 3 at most.
    // A step of zero must not reach the division.
    if (step != 0 && n > (kMaxSteady - steady_) / step) {
      throw Fault{said(MSG("tasainen kello yli rajojensa"))};
    }
    steady_ += n * step;
  }

  // Every time of day of the records, moved on by `moved` (a group's
  // rounds), or of a run of one (all its answers), within the day. The last
  // is where the next step starts from.
  void checkTimesOfDay(std::vector<Record>::const_iterator first,
                       std::vector<Record>::const_iterator end, std::int64_t moved) {
    const auto day = static_cast<std::int64_t>(kDayMicroseconds);
    for (auto r = first; r != end; ++r) {
      if (r->tag != Tag::Wall) continue;
      // The times move linearly: the first and the last answer are the extremes.
      const std::int64_t firstTime = static_cast<std::int64_t>(r->value) + moved;
      const std::int64_t lastTime = static_cast<std::int64_t>(r->valueAt(r->count - 1)) + moved;
      for (const std::int64_t t : {firstTime, lastTime}) {
        if (t < 0 || t >= day) throw Fault{said(MSG("kellonaika ei ole rajoissaan"))};
      }
      wall_ = static_cast<std::uint64_t>(lastTime);
    }
  }

  Bytes& in_;
  std::uint64_t steady_ = 0;
  std::uint64_t wall_ = 0;
  std::uint64_t answers_ = 0;
  // Records read since the last run or program, and the length of the run
  // read last, if a run was the last thing read.
  std::size_t sinceRun_ = 0;
  std::size_t openRun_ = 0;
};

}  // namespace

// Signed, because a step between times of day can be negative. i counts from 0: value 1000 with
// step 1000 gives 3000 for i = 2.
std::uint64_t Record::valueAt(std::uint64_t i) const {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(value) +
                                    static_cast<std::int64_t>(i) * step);
}

ReadResult readJournal(std::span<const std::uint8_t> bytes, std::string_view identity) {
  if (bytes.size() > kMaxJournalBytes)
    return {std::nullopt, said(MSG("suurempi kuin yksikään päiväkirja"))};
  // A file shorter than the magic passes if it matches as far as it goes, even an empty one;
  // text() below then throws Cut.
  const std::size_t magic = std::min(bytes.size(), kMagic.size());
  if (std::string_view(reinterpret_cast<const char*>(bytes.data()), magic) !=
      kMagic.substr(0, magic)) {
    return {std::nullopt, said(MSG("ei päiväkirja"))};
  }
  Bytes in(bytes);
  Journal j;
  try {
    in.text(kMagic.size());
    const std::size_t length = in.numberUpTo(kMaxIdentityBytes, MSG("käännöksen tunniste"));
    j.identity = in.text(length);
    // For another identity the rest stays unread: a cut or odd language there would otherwise hide
    // that the journal is another build's.
    if (j.identity == identity) {
      const std::size_t code = in.numberUpTo(kMaxLanguageBytes, MSG("kielen tunnus"));
      j.language = in.text(code);
    }
  } catch (const Cut&) {
    // A header cut short counts as a journal without records, which JournaledRun::resumeOrStart
    // removes before it starts afresh.
    return {Journal{}, {}};
  } catch (const Fault& f) {
    return {std::nullopt, f.why};
  }
  if (j.identity != identity) return {std::nullopt, said(MSG("toisen käännöksen päiväkirja"))};
  if (!j.language.empty() && !isLanguageCode(j.language)) {
    return {std::nullopt, said(MSG("kielen tunnus ei kelpaa"))};
  }
  Reader reader(in);
  // Moves on only after a complete record, so that it ends where the last one does; resumeOrStart
  // passes it to reopen().
  std::size_t whole = in.at();
  try {
    while (!in.atEnd()) {
      reader.record(j);
      whole = in.at();
    }
  } catch (const Cut&) {
    // The last record was cut off by the end of the program that wrote it.
  } catch (const Fault& f) {
    return {std::nullopt, f.why};
  }
  j.wholeBytes = whole;
  if (j.records.empty()) return {Journal{}, {}};
  return {std::move(j), {}};
}

// ---- what a journal may hold -----------------------------------------------

bool isMachineKey(const console::Key& key) {
  if (key.size() == 1) return key[0] != '\0';
  if (key.size() != 2 || key[0] != '\0') return false;
  // Built once, at the first call, by trying the keys with each mix of three modifiers and then
  // the Alt characters. The loop stops at F12, so a PcKey numbered above it would not be tried.
  static const std::vector<bool> kScans = [] {
    std::vector<bool> s(256, false);
    for (int k = 0; k <= static_cast<int>(console::PcKey::F12); ++k) {
      for (int m = 0; m < 8; ++m) {
        const console::Key code = console::pcKey(static_cast<console::PcKey>(k),
                                                 {(m & 1) != 0, (m & 2) != 0, (m & 4) != 0});
        if (code.size() == 2) s[static_cast<unsigned char>(code[1])] = true;
      }
    }
    for (int c = 0; c < 256; ++c) {
      if (const char scan = console::altCharacterScanCode(static_cast<char>(c)); scan != 0) {
        s[static_cast<unsigned char>(scan)] = true;
      }
    }
    return s;
  }();
  return kScans[static_cast<unsigned char>(key[1])];
}

bool isLanguageCode(std::string_view code) {
  if (code.empty() || code.size() > kMaxLanguageBytes) return false;
  return std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool isProgramFileName(std::string_view name) {
  // The leading dot rules out "." and "..", and the loop lets no slash through, so the name cannot
  // hold a directory.
  if (name.empty() || name.size() > kMaxFileNameBytes || name[0] == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace journal
