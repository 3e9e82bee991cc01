// Leaks: 2,000 FilterProc calls through the DLL, spread over the paths a
// call can take (both layouts, a layout that draws nothing, a refused image,
// no owner window, the temporary folder missing or a file, the settings file
// locked), leave the process's GDI objects, handles, windows and memory as
// they were after a warm-up. A leak of one object on one of those paths
// would show 250 times over; one GDI object a call would also run Wine's
// table of about 65,000 GDI handles dry within 30 runs of this test.
#include "settings/settings.h"
#include "tests/support/robust_counts.h"
#include "tests/support/robust_guard.h"
#include "tests/support/robust_image.h"
#include "tests/support/robust_plugin.h"
#include "tests/support/robust_settings.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

enum TempState { TempClean, TempMissing, TempIsFile };

struct CallPath {
    const char *label;
    int folder;        // settings folder: 0 layout 0, 1 layout 1, 2 layout 2
    bool eightBit;     // an image the renderers refuse
    TempState temp;
    bool lockSettings; // the file locked against reading: defaults
    bool noOwner;
};

const CallPath paths[] = {
    {"picture on top", 0, false, TempClean, false, false},
    {"semi-transparent", 1, false, TempClean, false, false},
    {"layout that draws nothing", 2, false, TempClean, false, false},
    {"8-bit image", 0, true, TempClean, false, false},
    {"no owner window", 1, false, TempClean, false, true},
    {"temporary folder missing", 0, false, TempMissing, false, false},
    {"a file for a temporary folder", 0, false, TempIsFile, false, false},
    {"settings file locked", 0, false, TempClean, true, false},
};
const int pathCount = sizeof paths / sizeof paths[0];

class Leaks : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadRobustPlugin(&plugin));
        host = CreateHostWindow();
        for (int i = 0; i < 3; i++) {
            folders[i] = MakeTempFolder("leaks_settings");
            CalendarSettings record = DefaultRecord();
            record.layout = i;
            record.shadowOffset = 2;
            record.verticalLines = 1;
            ASSERT_TRUE(WriteSettingsBytes(folders[i], &record, sizeof record));
        }
        cleanTemp = MakeTempFolder("leaks_temp");
        scratch = MakeTempFolder("leaks_scratch");
        ASSERT_TRUE(WriteFileBytes(scratch + "file", "x", 1));
        ASSERT_TRUE(BuildHostImage(DrawablePlan(61, 47), NULL, &picture));
        PaintHostPicture(&picture, false);
        ImagePlan eight = DrawablePlan(61, 47);
        eight.header.biBitCount = 8;
        eight.blockSize = 40 + 1024 + 64 * 47;
        eight.drawable = false;
        ASSERT_TRUE(BuildHostImage(eight, NULL, &refused));
    }
    void TearDown() override
    {
        RestoreTempFolder();
        FreeHostImage(&picture);
        FreeHostImage(&refused);
        DestroyWindow(host);
        UnloadPlugin(&plugin);
        for (const std::string &f : folders)
            RemoveFolder(f);
        RemoveFolder(cleanTemp);
        RemoveFolder(scratch);
    }

    void Call(const CallPath &p)
    {
        static const char *const tempFolders[] = {"", "missing\\", "file\\"};
        RedirectTempFolder(p.temp == TempClean ? cleanTemp : scratch + tempFolders[p.temp]);
        HostImage *image = p.eightBit ? &refused : &picture;
        memcpy(image->block.data, image->before.data(), image->plan.blockSize);
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (p.lockSettings)
            lock = CreateFileA((folders[p.folder] + "kv_calen.dat").c_str(), GENERIC_READ, 0, NULL,
                               OPEN_EXISTING, 0, NULL);
        SetRobustCase(p.label);
        int result = GuardedFilterProc(&plugin, p.noOwner ? NULL : host, image->block.data, 0,
                                       folders[p.folder].c_str());
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        if (result != 1)
            ADD_FAILURE() << p.label << ": FilterProc returned " << result;
    }

    Plugin plugin = {};
    HWND host = NULL;
    std::string folders[3], cleanTemp, scratch;
    HostImage picture = {}, refused = {};
};

TEST_F(Leaks, TwoThousandFilterProcCallsHoldNothingBack)
{
    for (int round = 0; round < 3; round++)   // Wine's own caches fill here
        for (const CallPath &p : paths)
            Call(p);
    ResourceCounts before = CountResources();
    const int calls = 2000;
    for (int i = 0; i < calls; i++)
        Call(paths[i % pathCount]);
    ResourceCounts after = CountResources();
    // One block of the smallest size the calls allocate (a 3 x 61 + 100 row,
    // a text raster of a few hundred bytes) kept on one path would be well
    // over the bounds.
    ExpectNothingHeldBack(before, after, std::to_string(calls) + " calls");
    EXPECT_TRUE(ListFolder(cleanTemp).empty());
}

}  // namespace
