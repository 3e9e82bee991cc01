// FilterProc through the DLL when memory runs short. The test reserves the
// process's address space in blocks of 1 MB and gives back every fourth,
// so small blocks can still be had but nothing of a megabyte or more. A
// picture reduced straight into the page needs no large block; one too
// wide for that needs a reduced copy, which cannot be allocated, and a
// very wide picture's row buffer cannot either. The page then comes
// without the reduced picture, or the image stays untouched; nothing faults.
#include "settings/settings.h"
#include "tests/support/robust_exhaust.h"
#include "tests/support/robust_guard.h"
#include "tests/support/robust_image.h"
#include "tests/support/robust_host_test.h"
#include "tests/support/robust_plugin.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>

namespace {

typedef std::vector<BYTE> Bytes;

enum Outcome { NormalPage, PageWithoutPicture, Untouched };

struct ShortCase {
    const char *label;
    int layout, width, height;
    Outcome outcome;
};

const ShortCase shortCases[] = {
    {"4000 x 3000, picture on top: reduced into the page itself, needs no large block", 0, 4000, 3000, NormalPage},
    {"30000 x 200, picture on top: too wide to reduce into the page, no room for the reduced copy", 0, 30000, 200, PageWithoutPicture},
    {"4000 x 3000, semi-transparent: needs no large block", 1, 4000, 3000, NormalPage},
    {"400001 x 2, picture on top: no room for the row buffer", 0, 400001, 2, Untouched},
    {"400001 x 2, semi-transparent: no room for the row buffer", 1, 400001, 2, Untouched},
};

class ShortOfMemory : public RobustHostTest {
protected:
    void SetUp() override { OpenHost("memory"); }
    void TearDown() override
    {
        ReleaseAddressSpace(&hoard);
        CloseHost();
    }

    // FilterProc on a fresh picture (or white image); its bytes after.
    Bytes Paint(const ShortCase &c, bool white, bool hoarded, Bytes *before)
    {
        HostImage image = {};
        EXPECT_TRUE(BuildHostImage(DrawablePlan(c.width, c.height), NULL, &image));
        if (!image.block.base)
            return Bytes();
        PaintHostPicture(&image, white);
        if (before)
            *before = image.before;
        if (hoarded)
            printf("  %s: %lld MB held\n", c.label, HoardAddressSpace(&hoard, 1 << 20, 4) >> 20);
        int result = GuardedFilterProc(&plugin, host, image.block.data, 0, folder.c_str());
        ReleaseAddressSpace(&hoard);
        EXPECT_EQ(1, result);
        EXPECT_EQ("", CheckHostImage(image, true));
        Bytes after = HostBytes(image);
        FreeHostImage(&image);
        return after;
    }

    AddressHoard hoard;
};

TEST_F(ShortOfMemory, PageWithoutWhatCannotBeAllocated)
{
    for (const ShortCase &c : shortCases) {
        SCOPED_TRACE(c.label);
        CalendarSettings record = DefaultRecord();
        record.layout = c.layout;
        ASSERT_TRUE(WriteSettingsBytes(folder, &record, sizeof record));
        SetRobustCase((std::string(c.label) + ", reference").c_str());
        // On a white picture the reduced copy is as white as the page.
        Bytes want = c.outcome == Untouched ? Bytes() : Paint(c, c.outcome == PageWithoutPicture, false, NULL);
        SetRobustCase(c.label);
        Bytes before;
        Bytes got = Paint(c, false, true, &before);
        if (c.outcome == Untouched)
            EXPECT_TRUE(got == before) << "the image changed";
        else
            EXPECT_TRUE(got == want) << "not the page the settings call for";
    }
}

}  // namespace
