#include <gtest/gtest.h>
#include "platform/pc.h"
TEST(Pc, EgaColours) {
  EXPECT_EQ(EgaRgb(0x01), 0x0000AAu);
  EXPECT_EQ(EgaRgb(0x14), 0xAA5500u);
  EXPECT_EQ(EgaRgb(0x24), 0xFF0000u);
  EXPECT_EQ(EgaRgb(0x3C), 0xFF5555u);
  EXPECT_EQ(EgaRgb(0x3F), 0xFFFFFFu);
}
