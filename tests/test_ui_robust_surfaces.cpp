// Drawing surfaces that cannot be made. The test process's GDI table is
// filled with brushes (the way a host that holds many objects runs short),
// leaving a few slots or none. A text raster whose surface cannot be made
// shows the "0" box (caption "test") and is left out, so the page comes out
// without that lettering; the picker's row surface shows "ERROR1" (caption
// "error") and the picker still opens. The boxes are closed by the test.
// Every call returns and nothing outside the image is touched.
#include "frame/module.h"
#include "settings/settings.h"
#include "picker/picker.h"
#include "tests/support/robust_boxes.h"
#include "tests/support/robust_exhaust.h"
#include "tests/support/robust_guard.h"
#include "tests/support/robust_image.h"
#include "tests/support/robust_host_test.h"
#include "tests/support/robust_plugin.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

typedef std::vector<BYTE> Bytes;

class Surfaces : public RobustHostTest {
protected:
    void SetUp() override
    {
        InstallRobustGuard();
        OpenHost("surfaces");
    }
    void TearDown() override
    {
        ReleaseGdi(&hoard);
        CloseHost();
    }

    GdiHoard hoard;
};

// The semi-transparent page without lines: without lettering it is the
// picture with every byte b turned into 128 + b / 2.
Bytes Lightened(const HostImage &image)
{
    Bytes bytes = image.before;
    int w = image.plan.header.biWidth, h = image.plan.header.biHeight;
    int stride = (w * 3 + 3) / 4 * 4;
    for (int row = 0; row < h; row++)
        for (int i = 0; i < 3 * w; i++) {
            BYTE &b = bytes[40 + row * stride + i];
            b = (BYTE)(0x80 | (b >> 1));
        }
    return bytes;
}

// How many slots a text needs depends on what Wine keeps cached (the owner
// window's device context, the message box's font once a box was shown), so
// every count from none to ten is tried: with none or one there is no
// lettering at all, and somewhere in between a surface fails after its
// text was measured, which is when the "0" box shows.
TEST_F(Surfaces, TextThatCannotBeRenderedIsLeftOut)
{
    CalendarSettings record = DefaultRecord();
    record.layout = 1;
    record.horizontalLines = 0;
    record.shadowOffset = 2;
    ASSERT_TRUE(WriteSettingsBytes(folder, &record, sizeof record));
    size_t boxes = 0;
    for (long k = 0; k <= 10; k++) {
        std::string label = std::to_string(k) + " GDI slot(s) free";
        SCOPED_TRACE(label);
        HostImage image = {};
        ASSERT_TRUE(BuildHostImage(DrawablePlan(157, 113), NULL, &image));
        PaintHostPicture(&image, false);
        BoxCloser closer;
        StartBoxCloser(&closer, "test");
        SetRobustCase(label.c_str());
        HoardGdi(&hoard, k);
        int result = GuardedFilterProc(&plugin, host, image.block.data, 0, folder.c_str());
        ReleaseGdi(&hoard);
        std::vector<std::string> texts = StopBoxCloser(&closer);

        EXPECT_EQ(1, result);
        EXPECT_EQ("", CheckHostImage(image, true));
        for (const std::string &text : texts)
            EXPECT_EQ("0", text);
        boxes += texts.size();
        bool bare = HostBytes(image) == Lightened(image);
        printf("  %s: %u \"0\" box(es), page %s lettering\n", label.c_str(),
               (unsigned)texts.size(), bare ? "without" : "with some");
        if (k <= 1) {
            EXPECT_TRUE(bare) << "lettering drawn without room for a surface";
        }
        FreeHostImage(&image);
    }
    EXPECT_GT(boxes, 0u) << "no surface failed after its text was measured";
}

struct PickerRun {
    GdiHoard *hoard;
};

void GiveBackGdi(void *context) { ReleaseGdi(((PickerRun *)context)->hoard); }

std::string PickerCaption()
{
    char caption[64] = "";
    WideCharToMultiByte(CP_ACP, 0, L"\u8272\u9078\u64C7", -1, caption, sizeof caption, NULL, NULL);
    return caption;
}

// The picker's row surface fails: "ERROR1" is shown, the slots come back
// while the box is open, and the picker opens all the same; Cancel ends it.
TEST_F(Surfaces, PickerWithoutItsRowSurfaceStillOpens)
{
    for (long k : {0L, 1L}) {
        std::string label = "picker, " + std::to_string(k) + " GDI slot(s) free";
        SCOPED_TRACE(label);
        PickerRun run = {&hoard};
        BoxCloser error, picker;
        StartBoxCloser(&error, "error", IDOK, GiveBackGdi, &run);
        StartBoxCloser(&picker, PickerCaption().c_str(), IDCANCEL);
        pickerState.red = 10, pickerState.green = 20, pickerState.blue = 30;
        SetRobustCase(label.c_str());
        HoardGdi(&hoard, k);
        BeginGuardedCall();
        int result = PickColour(moduleInstance, host);
        EndGuardedCall();
        ReleaseGdi(&hoard);
        std::vector<std::string> errors = StopBoxCloser(&error);
        std::vector<std::string> pickers = StopBoxCloser(&picker);

        EXPECT_EQ(0, result);
        ASSERT_EQ(1u, errors.size()) << "the row surface's failure was not shown once";
        EXPECT_EQ("ERROR1", errors[0]);
        EXPECT_EQ(1u, pickers.size()) << "the picker did not open after the message";
    }
}

}  // namespace
