// The cover strip's position: steps, the start position and no bounds.
#include "cover_strip.h"

#include <gtest/gtest.h>

namespace tastoro {
namespace {

TEST(CoverStrip, MovesByWholeCharactersWithoutBounds)
{
    CoverStrip strip(8, StripGeometry{13, 25});
    EXPECT_EQ(strip.left(), 8);
    strip.moveLeft();
    strip.moveLeft();
    EXPECT_EQ(strip.left(), -18);  // past the line's left edge
    strip.toStart();
    EXPECT_EQ(strip.left(), 25);
    for (int i = 0; i < 100; ++i)
        strip.moveRight();
    EXPECT_EQ(strip.left(), 25 + 1300);  // far past the right edge
    strip.setGeometry({26, 50});         // twice the scale
    strip.moveLeft();
    EXPECT_EQ(strip.left(), 25 + 1300 - 26);
    strip.toStart();
    EXPECT_EQ(strip.left(), 50);
}

}  // namespace
}  // namespace tastoro
