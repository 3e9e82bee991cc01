// A row surface that cannot be made: its message box is shown on the
// display, so this runs with the display to itself.
#include "picker/screen_row.h"
#include "tests/support/picker_pixels.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>

// A surface that cannot be made (no DIB section of 12 bits per pixel): the
// user is told, the record stays clear, no row touches the missing pixel
// memory, and release is harmless. The format itself, 12 x 2 = 24, would
// have a conversion.
TEST(RowSurface, FailedCreationDrawsNothing)
{
    BoxCatch box;
    StartBoxCatch(&box, "error");
    redOffset = greenOffset = blueOffset = 1;
    HDC screen = GetDC(NULL);
    RowSurface surface;
    EXPECT_EQ(BuildRowSurface(&surface, NULL, screen, 12, 2), 0) << "a failed surface is refused";
    ReleaseDC(NULL, screen);
    ASSERT_TRUE(FinishBoxCatch(&box)) << "no message box";
    EXPECT_EQ(box.text, "ERROR1");
    EXPECT_TRUE(!surface.bits && !surface.bitmap && !surface.dc && !surface.previousBitmap);
    EXPECT_EQ(ScreenFormat, 24);
    EXPECT_EQ(redOffset, 1) << "offsets probed without a surface";

    TestDib target;
    ASSERT_TRUE(MakeTestDib(&target, 24, 40, 3));
    std::vector<BYTE> src = GradientRow(1000, 5);
    PutScreenRow(&surface, target.dc, 1, 0, 39, src.data());
    PutScreenRow(&surface, target.dc, 1, -5, 999, src.data());
    for (int i = 0; i < target.stride * 3; i++)
        ASSERT_EQ(target.bits[i], 0xCC) << "byte " << i << " drawn without a surface";
    FreeTestDib(&target);
    ReleaseRowSurface(&surface);   // harmless on a surface that was never made
    EXPECT_TRUE(!surface.bits && !surface.dc);
}
