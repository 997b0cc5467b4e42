// Where the picture goes in the window.
#include <gtest/gtest.h>

#include "launcher/sdl/picture_rect.h"

namespace pc {
namespace {

TEST(PictureRectTest, FourByThreeCentredAndWholeMultiplesWhenAsked) {
  struct Case {
    int w, h;
    bool integer;
    PictureRect want;
  };
  const Case cases[] = {
      {960, 720, false, {0, 0, 960, 720}},
      {1920, 1080, false, {240, 0, 1440, 1080}},
      {800, 1000, false, {0, 200, 800, 600}},
      // Whole multiples: 5 x 6 is exact 4:3 but too tall; 4 x 5 fits.
      {1920, 1080, true, {320, 40, 1280, 1000}},
      {1600, 1200, true, {0, 0, 1600, 1200}},
      {2240, 1600, true, {0, 0, 2240, 1600}},  // 7 x 8: 4.8% narrow
      // Multiples far from 4:3 (2 x 2 is 16:10, 3 x 4 is 11% tall): the plain fit.
      {960, 720, true, {0, 0, 960, 720}},
      {640, 400, true, {53, 0, 533, 399}},
      {1000, 800, true, {0, 25, 1000, 750}},
      // Smaller than one pixel each: the plain fit.
      {300, 200, true, {17, 0, 266, 199}},
  };
  for (const Case& c : cases) {
    const PictureRect r = FitPicture(c.w, c.h, c.integer);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h << " " << c.integer;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h << " " << c.integer;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h << " " << c.integer;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h << " " << c.integer;
  }
}

}  // namespace
}  // namespace pc
