#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "console/internal/number_format.h"

namespace {

struct Case {
  float value;
  const char* printed;
};

TEST(NumberFormat, PrintsTheMachineFormat) {
  const Case cases[] = {
      {750.0f, " 750 "},
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {6.5f, " 6.5 "},
      {0.5f, " .5 "},
      {0.05f, " .05 "},
      {-200.0f, "-200 "},
      {0.1f, " .1 "},  // the single nearest one tenth
      {1e-7f, " .0000001 "},
      {1.5e-7f, " 1.5E-07 "},
      {1234567.0f, " 1234567 "},
      {9999999.0f, " 9999999 "},
      {1e7f, " 1E+07 "},
      {12345678.0f, " 1.234568E+07 "},
      {-12345678.0f, "-1.234568E+07 "},
      // Rounding half up on the eighth digit, with a carry into a new digit.
      {9999999.5f, " 1E+07 "},
      {1.2345675f, " 1.234568 "},
      {2.0f / 3.0f, " .6666667 "},
      {-1.0f / 3.0f, "-.3333333 "},
      // Each side of the switches to E-notation.
      {0.0000001f, " .0000001 "},
      {0.00000012f, " 1.2E-07 "},
      {0.0000012f, " .0000012 "},
      {1500.25f, " 1500.25 "},
      {100.0f, " 100 "},
      {1e6f, " 1000000 "},
      {123.456f, " 123.456 "},
      {std::numeric_limits<float>::max(), " 3.402823E+38 "},
      {-std::numeric_limits<float>::max(), "-3.402823E+38 "},
      {std::numeric_limits<float>::min(), " 1.175494E-38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
      {1e-10f, " 1E-10 "},
      {2.5e20f, " 2.5E+20 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(console::formatNumber(c.value), c.printed) << "value " << c.value;
  }
}

TEST(NumberFormat, NonFiniteValuesPrintWithoutCrashing) {
  EXPECT_EQ(console::formatNumber(std::numeric_limits<float>::infinity()), " INF ");
  EXPECT_EQ(console::formatNumber(-std::numeric_limits<float>::infinity()), "-INF ");
  EXPECT_EQ(console::formatNumber(std::numeric_limits<float>::quiet_NaN()), " NAN ");
}

TEST(NumberFormat, PrintedTextReadsBackToSevenDigits) {
  // A sweep over magnitudes: the printed digits give the value back within
  // the rounding of the seventh digit.
  for (float v = 1e-30f; v < 1e30f; v *= 7.31f) {
    for (float s : {v, -v}) {
      const std::string text = console::formatNumber(s);
      const double back = std::strtod(text.c_str(), nullptr);
      EXPECT_NEAR(back, s, std::fabs(s) * 6e-7) << text;
    }
  }
}

}  // namespace
