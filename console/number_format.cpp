#include "console/internal/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace console {

namespace {

// The exact decimal digits of a positive finite value, rounded half up on
// the eighth significant digit to at most seven, trailing zeros dropped.
// `exponent` is the power of ten of the first digit.
void sevenDigits(double a, std::string& digits, int& exponent) {
  // A float has at most 112 significant decimal digits, so this is exact.
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.120e", a);
  const std::string_view s(buf);
  const std::size_t e = s.find('e');
  exponent = std::atoi(buf + e + 1);
  std::string all;
  for (std::size_t i = 0; i < e && all.size() < 8; ++i) {
    if (s[i] >= '0' && s[i] <= '9') all += s[i];
  }
  digits = all.substr(0, 7);
  if (all.size() == 8 && all[7] >= '5') {
    int i = 6;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
      digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
      digits = "1000000";
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string formatNumber(float value) {
  if (std::isnan(value)) return " NAN ";
  if (std::isinf(value)) return value < 0 ? "-INF " : " INF ";
  if (value == 0.0f) return " 0 ";
  std::string out(1, value < 0 ? '-' : ' ');
  std::string digits;
  int exponent = 0;
  sevenDigits(std::fabs(static_cast<double>(value)), digits, exponent);
  const int k = static_cast<int>(digits.size());
  const int p = exponent - (k - 1);
  if (p >= -7 && p <= 7 && p + k <= 7) {
    const int whole = k + p;  // digits before the point
    if (p >= 0) {
      out += digits;
      out.append(static_cast<std::size_t>(p), '0');
    } else if (whole > 0) {
      out += digits.substr(0, static_cast<std::size_t>(whole));
      out += '.';
      out += digits.substr(static_cast<std::size_t>(whole));
    } else {
      out += '.';
      out.append(static_cast<std::size_t>(-whole), '0');
      out += digits;
    }
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out += digits.substr(1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += exp;
  }
  out += ' ';
  return out;
}

}  // namespace console
