/*
 * Binds common escape sequences to curses key codes, then asks the terminal description for its
 * Ctrl+cursor sequences and maps the codes curses gave them to PC scan codes. The first step
 * changes curses' own key table; the second only reads it, and its result travels in the returned
 * KeyTranslator, which looks codes up there before its fixed ones.
 */
#include "console/terminal/key_tables.h"

#include <curses.h>
#include <term.h>

#include <map>

#include "console/pc_keys.h"

namespace terminal {

namespace {

struct SequenceKey {
  const char* seq;
  int code;
};

// Sequences that terminals send whatever their description says, so that
// a TERM that does not quite match still gives the keys.
const SequenceKey kCommonSequences[] = {
    {"\033[1~", KEY_HOME},   {"\033[4~", KEY_END},    {"\033[7~", KEY_HOME},
    {"\033[8~", KEY_END},    {"\033[H", KEY_HOME},    {"\033[F", KEY_END},
    {"\033OH", KEY_HOME},    {"\033OF", KEY_END},     {"\033[2~", KEY_IC},
    {"\033[3~", KEY_DC},     {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},
    {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},
    {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},      {"\033OB", KEY_DOWN},
    {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},    {"\033OP", KEY_F(1)},
    {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},    {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)},
    {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},
    {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)},  {"\033[20~", KEY_F(9)},
    {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)}, {"\033[24~", KEY_F(12)},
};

// The 5 that ends each capability name is xterm's modifier value: 1 plus 4 for Ctrl.
struct NamedKey {
  const char* capability;
  console::PcKey key;
};

// Ctrl with the cursor keys: the terminal description names them, curses
// numbers them when it starts.
const NamedKey kCtrlCursorKeys[] = {
    {"kUP5", console::PcKey::Up},      {"kDN5", console::PcKey::Down},
    {"kLFT5", console::PcKey::Left},   {"kRIT5", console::PcKey::Right},
    {"kHOM5", console::PcKey::Home},   {"kEND5", console::PcKey::End},
    {"kPRV5", console::PcKey::PageUp}, {"kNXT5", console::PcKey::PageDown},
    {"kIC5", console::PcKey::Insert},  {"kDC5", console::PcKey::Delete},
};

// tigetstr gives null for an absent capability and (char*)-1 for a name that is no string
// capability; neither may be dereferenced.
bool validString(const char* s) { return s != nullptr && s != reinterpret_cast<const char*>(-1); }

}  // namespace

KeyTranslator setUpKeyTables() {
  for (const auto& k : kCommonSequences) {
    // Only 0 means unbound: a positive result is an existing binding, which stays, and -1 means
    // the sequence is a prefix of a longer bound one.
    if (key_defined(k.seq) == 0) define_key(k.seq, k.code);
  }
  std::map<int, char> extra;
  for (const auto& k : kCtrlCursorKeys) {
    char* s = tigetstr(k.capability);
    if (!validString(s)) continue;
    const int code = key_defined(s);
    // The key is NUL and then the scan code, so [1] takes the scan code; the middle flag is Ctrl.
    if (code > 0) extra[code] = console::pcKey(k.key, {false, true, false})[1];
  }
  return KeyTranslator(std::move(extra));
}

}  // namespace terminal
