// FilterOption through the DLL under hostile settings and faults: settings
// files of random bytes, extreme fields and odd face names open the dialog
// and end it with OK, Cancel or the close box; the settings folder missing,
// read-only, locked, held or replaced by a folder; the picker's surface
// failing for want of GDI objects; and 200 open-and-cancel cycles that must
// leave the process's GDI objects, handles, windows and memory flat. Cancel
// leaves the settings folder byte for byte as it was; OK writes one
// 332-byte record whose values are in their ranges, or, when the file
// cannot be written, leaves the folder as it was.
#include "dialog/dialog_ids.h"
#include "settings/settings.h"
#include "settings/settings_fields.h"
#include "tests/support/dialog_drive.h"
#include "tests/support/record_compare.h"
#include "tests/support/robust_boxes.h"
#include "tests/support/robust_counts.h"
#include "tests/support/robust_exhaust.h"
#include "tests/support/robust_guard.h"
#include "tests/support/robust_host_test.h"
#include "tests/support/robust_image.h"
#include "tests/support/robust_plugin.h"
#include "tests/support/robust_settings.h"
#include "tests/support/settings_faults.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

namespace {

typedef std::vector<BYTE> Bytes;

enum Ending { EndCancel, EndCloseBox, EndOk, EndingCount };
const char *const endingNames[] = {"Cancel", "close box", "OK"};

// What a click on a push button sends its dialog, posted, so that it does
// not depend on where the pointer or the capture is.
void PressButton(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

void EndDialogBy(HWND dialog, int ending)
{
    if (ending == EndOk)
        PressButton(dialog, IDOK);
    else if (ending == EndCancel)
        PressButton(dialog, IDCANCEL);
    else
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The colour picker open on top of the settings dialog, or null.
HWND WaitForPicker(HWND dialog)
{
    std::wstring caption = AsShownByAnsiWindow(pickerCaption);
    for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(10)) {
        HWND owned = WaitForOwnedDialog(dialog);
        wchar_t text[64] = L"";
        if (owned && GetWindowTextW(owned, text, 64) && caption == text)
            return owned;
    }
    return NULL;
}

// "" when a saved record holds only values its dialog can produce for the
// guarded fields, else which field is off.
std::string CheckSavedRecord(const Bytes &bytes)
{
    if (bytes.size() != sizeof(CalendarSettings))
        return "the saved file has " + std::to_string(bytes.size()) + " bytes";
    CalendarSettings r;
    memcpy(&r, bytes.data(), sizeof r);
    for (int i = 0; i < settingsFieldCount; i++) {
        const SettingsField *f = &settingsFields[i];
        int value = SettingsFieldGet(&r, f);
        if (value < f->minimum || value > f->maximum)
            return std::string("saved ") + f->name + " " + std::to_string(value);
    }
    return "";
}

class Dialog : public RobustHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenHost("dialog"));
    }
    void TearDown() override
    {
        ReleaseGdi(&hoard);
        ClearAttributesUnder(folder);
        CloseHost();
    }


    // FilterOption with the script working the dialog; false when the
    // dialog did not appear.
    bool Option(const char *directory, const std::function<void(HWND)> &script)
    {
        return OptionOn(host, directory, script);
    }
    bool OptionOn(HWND owner, const char *directory, const std::function<void(HWND)> &script)
    {
        bool found = false;
        int result = -1;
        RunDrivenDialog(
            [&] {
                result = GuardedFilterOption(&plugin, owner, directory);
                return (INT_PTR)result;
            },
            settingsCaption, script, &found);
        EXPECT_EQ(1, result);
        return found;
    }

    // Opens the colour picker from a colour button and cancels it.
    static void OpenAndCancelPicker(HWND dialog, int button)
    {
        HANDLE send = StartSend(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                                (LPARAM)GetDlgItem(dialog, button));
        HWND picker = WaitForPicker(dialog);
        if (picker)
            PressButton(picker, IDCANCEL);
        EXPECT_TRUE(picker != NULL) << "the colour picker did not open";
        EXPECT_TRUE(FinishSend(send));
    }

    GdiHoard hoard;
};

long DialogCases()
{
    const char *value = getenv("KV_DIALOG_FUZZ_CASES");
    return value && atol(value) > 0 ? atol(value) : 160;
}

// Settings files of every kind the fuzzer makes, each opened in the dialog
// and ended one of three ways.
TEST_F(Dialog, AnySettingsFileOpensAndEndsCleanly)
{
    std::vector<std::string> faces = InstalledFaces();
    long cases = DialogCases();
    long endings[EndingCount] = {}, kinds[SettingsKindCount] = {};
    for (long index = 0; index < cases; index++) {
        Rng rng = CaseRng(31, index);
        int kind = index % SettingsKindCount;
        SettingsCase settings = RandomSettings(&rng, kind, RandomBelow(&rng, 401), faces);
        int ending = RandomBelow(&rng, 10) < 5 ? EndOk : RandomBelow(&rng, 2) ? EndCancel : EndCloseBox;
        std::string label = "dialog case " + std::to_string(index) + ": " + settings.label +
                            "; ended with " + endingNames[ending];
        SCOPED_TRACE(label);
        std::string file = folder + "kv_calen.dat";
        DeleteFileA(file.c_str());
        if (settings.present) {
            ASSERT_TRUE(WriteSettingsBytes(folder, settings.bytes.data(), settings.bytes.size()));
        }
        SetRobustCase(label.c_str());
        ASSERT_TRUE(Option(folder.c_str(), [&](HWND d) { EndDialogBy(d, ending); }))
            << "the dialog did not appear";
        kinds[kind]++, endings[ending]++;

        std::vector<std::string> names = ListFolder(folder);
        if (ending != EndOk) {
            EXPECT_TRUE(settings.present ? names.size() == 1 && ReadFileBytes(file) == settings.bytes
                                         : names.empty())
                << "the settings folder changed without OK";
            continue;
        }
        ASSERT_EQ(1u, names.size());
        Bytes saved = ReadFileBytes(file);
        EXPECT_EQ("", CheckSavedRecord(saved));
        // The saved record paints a page like any other.
        HostImage image = {};
        ASSERT_TRUE(BuildHostImage(DrawablePlan(37, 23), &rng, &image));
        EXPECT_EQ(1, GuardedFilterProc(&plugin, host, image.block.data, 0, folder.c_str()));
        CalendarSettings record;
        memcpy(&record, saved.data(), sizeof record);
        EXPECT_EQ("", CheckHostImage(image, record.layout == 0 || record.layout == 1));
        FreeHostImage(&image);
    }
    printf("  dialog cases: %ld (", cases);
    for (int k = 0; k < SettingsKindCount; k++)
        printf("%s%s %ld", k ? ", " : "", settingsKindNames[k], kinds[k]);
    printf("); ended with OK %ld, Cancel %ld, the close box %ld\n", endings[EndOk],
           endings[EndCancel], endings[EndCloseBox]);
}

// A record in range, unlike the defaults.
CalendarSettings SceneRecord()
{
    CalendarSettings r = DefaultRecord();
    r.year = 2031, r.month = 3, r.layout = 1, r.margin = 9, r.shadowOffset = 4;
    r.shadowBlur = 3, r.fontSize = 17, r.numberPosition = 1, r.language = 1;
    return r;
}

// The entry of path taken out of a folder's state.
FolderState Without(FolderState state, const std::string &path)
{
    for (size_t i = 0; i < state.size(); i++)
        if (state[i].first == path)
            state.erase(state.begin() + i--);
    return state;
}

TEST_F(Dialog, SettingsFolderFaultsKeepTheFileUnlessOkCanWriteIt)
{
    CalendarSettings record = SceneRecord();
    for (int k = 0; k < settingsFaultCount; k++) {
        const SettingsFault &fault = settingsFaults[k];
        for (int ending = 0; ending < EndingCount; ending++) {
            std::string label = std::string(fault.label) + ", ended with " + endingNames[ending];
            SCOPED_TRACE(label);
            SettingsScene scene;
            SetUpScene(&scene, folder, record, fault);
            FolderState before, after;
            Snapshot(scene.folder, &before);
            HANDLE held = HoldSceneFile(scene);

            SetRobustCase(label.c_str());
            EXPECT_TRUE(Option(scene.directory.c_str(), [&](HWND d) { EndDialogBy(d, ending); }));
            if (held != INVALID_HANDLE_VALUE)
                CloseHandle(held);
            Snapshot(scene.folder, &after);
            // OK writes the record the dialog showed: the file's where it
            // could be read, else the defaults. Nothing else changes.
            std::string saved = scene.directory + "kv_calen.dat";
            if (ending == EndOk && fault.okSaves) {
                EXPECT_TRUE(FileHoldsRecord(saved, fault.readsRecord ? record : DefaultRecord()));
                EXPECT_TRUE(Without(before, saved) == Without(after, saved))
                    << "the settings folder changed beside the file";
            } else {
                EXPECT_TRUE(before == after) << "the settings folder changed";
            }
            ClearScene(scene);
        }
    }
}

struct OwnerCase {
    const char *label;
    int which;          // 0 none, 1 a handle no window has, 2 a destroyed window
    bool dialogShows;
};

const OwnerCase ownerCases[] = {
    {"no owner window", 0, true},
    {"a handle that is no window", 1, false},
    {"a destroyed window", 2, false},
};

// A dialog that cannot be made is no OK: the settings file (here a short
// one, which any rewrite would turn into a whole record) stays as it was.
TEST_F(Dialog, OwnerWindowsThatAreNotTheHosts)
{
    const int head[2] = {2031, 3};
    for (const OwnerCase &c : ownerCases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteSettingsBytes(folder, head, sizeof head));
        HWND owner = NULL;
        if (c.which == 1) {
            owner = (HWND)(ULONG_PTR)0x7FFF1234;
        } else if (c.which == 2) {
            owner = CreateHostWindow();
            DestroyWindow(owner);
        }
        SetRobustCase(c.label);
        bool shown = OptionOn(owner, folder.c_str(), [](HWND d) { EndDialogBy(d, EndCancel); });
        EXPECT_EQ(c.dialogShows, shown);
        EXPECT_EQ(Bytes((const BYTE *)head, (const BYTE *)head + sizeof head),
                  ReadFileBytes(folder + "kv_calen.dat"))
            << "the settings file was rewritten without OK";
    }
}

struct PickerRun {
    GdiHoard *hoard;
    volatile LONG released;
};

void GiveBackGdi(void *context)
{
    PickerRun *run = (PickerRun *)context;
    ReleaseGdi(run->hoard);
    run->released = 1;
}

// The GDI table fills up while the dialog is open; the shadow colour
// button's picker cannot make its row surface, says "ERROR1", gets the
// slots back while the box is open and opens all the same. Cancel there
// and Cancel in the dialog leave the file as it was. (With a slot or two
// left the outcome would hang on what the dialog's own painting happens to
// hold at the moment of the click; the picker test of the surfaces program
// tries those counts without a dialog around it.)
TEST_F(Dialog, PickerSurfaceFailureFromTheColourButton)
{
    CalendarSettings record = SceneRecord();
    ASSERT_TRUE(WriteSettingsBytes(folder, &record, sizeof record));
    for (int button : {IDC_SHADOW_COLOUR, IDC_LINE_COLOUR}) {
        std::string label = "colour button " + std::to_string(button) + ", GDI table full";
        SCOPED_TRACE(label);
        std::vector<std::string> errors;
        SetRobustCase(label.c_str());
        EXPECT_TRUE(Option(folder.c_str(), [&](HWND dialog) {
            PickerRun run = {&hoard, 0};
            BoxCloser error;
            StartBoxCloser(&error, "error", IDOK, GiveBackGdi, &run);
            // The dialog done painting and idle first; whatever its painting
            // still gave back after the first sweep is taken by the second.
            RedrawWindow(dialog, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
            SendMessageA(dialog, WM_NULL, 0, 0);
            HoardGdi(&hoard, 0);
            Sleep(100);
            HoardGdi(&hoard, 0);
            HANDLE send = StartSend(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                                    (LPARAM)GetDlgItem(dialog, button));
            for (DWORD start = GetTickCount(); GetTickCount() - start < 5000 && !run.released;)
                Sleep(10);
            if (!run.released)
                ReleaseGdi(&hoard);   // no box came
            HWND picker = WaitForPicker(dialog);
            if (picker)
                PressButton(picker, IDCANCEL);
            EXPECT_TRUE(picker != NULL) << "the picker did not open after the message";
            EXPECT_TRUE(FinishSend(send));
            errors = StopBoxCloser(&error);
            PressButton(dialog, IDCANCEL);
        }));
        ASSERT_EQ(1u, errors.size()) << "the row surface's failure was not shown once";
        EXPECT_EQ("ERROR1", errors[0]);
        EXPECT_TRUE(FileHoldsRecord(folder + "kv_calen.dat", record));
    }
}

TEST_F(Dialog, TwoHundredOpenAndCancelCyclesHoldNothingBack)
{
    CalendarSettings record = SceneRecord();
    ASSERT_TRUE(WriteSettingsBytes(folder, &record, sizeof record));
    // Every fourth cycle opens and cancels a colour picker on the way.
    auto cycle = [&](int i) {
        return Option(folder.c_str(), [&](HWND dialog) {
            if (i % 4 == 3)
                OpenAndCancelPicker(dialog, i % 8 == 3 ? IDC_SHADOW_COLOUR : IDC_LINE_COLOUR);
            EndDialogBy(dialog, i % 2 ? EndCancel : EndCloseBox);
        });
    };
    SetRobustCase("open-and-cancel cycles");
    for (int i = 0; i < 8; i++)   // Wine's own caches fill here
        ASSERT_TRUE(cycle(i));
    ResourceCounts before = CountResources();
    const int cycles = 200;
    int shown = 0;
    for (int i = 0; i < cycles; i++)
        shown += cycle(i);
    ResourceCounts after = CountResources();
    EXPECT_EQ(cycles, shown);
    ExpectNothingHeldBack(before, after, std::to_string(cycles) + " cycles");
    EXPECT_TRUE(FileHoldsRecord(folder + "kv_calen.dat", record));
}

}  // namespace
