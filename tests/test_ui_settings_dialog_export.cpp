// FilterOption through the real DLL, as a host calls it: the dialog opens
// on the record of the settings file, OK (or Enter) rewrites the whole
// 332-byte record, and Cancel, Esc and the close box leave the file byte
// for byte as it was, whatever was changed in the dialog.
#include "dialog/dialog_ids.h"
#include "settings/settings.h"
#include "raster/dib.h"
#include "tests/support/dialog_drive.h"
#include "tests/support/dialog_picture.h"
#include "host/plugin/plugin.h"
#include "tests/support/record_compare.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

class SettingsExport : public testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder("dialog");
        file = folder + "kv_calen.dat";
        ASSERT_NO_FATAL_FAILURE(LoadFreshModule());
        owner = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED, 0, 0, 200, 100, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
    }
    void TearDown() override
    {
        if (owner)
            DestroyWindow(owner);
        UnloadPlugin(&dll);
        RemoveFolder(folder);
    }
    // The DLL loaded anew: its record zero-filled again.
    void LoadFreshModule()
    {
        UnloadPlugin(&dll);
        ASSERT_TRUE(LoadWholePlugin(&dll));
        ASSERT_TRUE(GetModuleHandleA("KV_CALEN.dll") == dll.module);
    }
    // FilterOption with the script working its dialog; the export's result.
    int RunOption(const std::function<void(HWND)> &script)
    {
        bool found = false;
        int result = -1;
        RunDrivenDialog(
            [&] {
                result = dll.option(owner, folder.c_str());
                return (INT_PTR)result;
            },
            settingsCaption, script, &found);
        EXPECT_TRUE(found) << "the settings dialog did not appear";
        return result;
    }
    FILETIME WriteTime()
    {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data);
        return data.ftLastWriteTime;
    }
    // Dates the file back to 2001, so that a rewrite shows in its time.
    void AgeFile()
    {
        SYSTEMTIME old = {2001, 1, 1, 1, 12, 0, 0, 0};
        FILETIME time;
        SystemTimeToFileTime(&old, &time);
        HANDLE handle = CreateFileA(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, NULL, OPEN_EXISTING,
                                    0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, handle);
        SetFileTime(handle, NULL, NULL, &time);
        CloseHandle(handle);
    }
    std::string folder, file;
    Plugin dll = {};
    HWND owner = NULL;
};

Bytes RecordBytes(const CalendarSettings &record)
{
    const unsigned char *p = (const unsigned char *)&record;
    return Bytes(p, p + sizeof record);
}

// A record away from the defaults, every field in range, with bytes after
// the face's terminator that must survive a save.
CalendarSettings SampleRecord()
{
    CalendarSettings r;
    memset(&r, 0, sizeof r);
    SetDefaultSettings(&r);
    memset(r.faceName + 16, 0x5A, sizeof r.faceName - 16);
    r.year = 2024, r.month = 11, r.fontSize = 31, r.layout = 1, r.horizontalLines = 0;
    r.verticalLines = 1, r.shadowOffset = 4, r.shadowBlur = 5, r.numberPosition = 1;
    r.margin = 9, r.shadowRed = 11, r.shadowGreen = 22, r.shadowBlue = 33, r.lineRed = 44;
    r.lineGreen = 55, r.lineBlue = 66, r.italic = 0, r.bold = 1, r.language = 0;
    return r;
}

// Changes made in the dialog before it is ended without saving.
void ChangeSomething(HWND dialog)
{
    SetControlText(dialog, IDC_YEAR, "1901");
    SetControlText(dialog, IDC_SHADOW_OFFSET, "99");
    ClickButton(dialog, IDC_ITALIC);
    ClickButton(dialog, IDC_PICTURE_ON_TOP);
    ClickSpinner(dialog, IDC_MARGIN_SPIN, SB_LINEUP);
}

// A key as the keyboard sends it, to the control that has the focus.
void PressKey(HWND dialog, WPARAM key)
{
    GUITHREADINFO info = {sizeof info};
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, NULL), &info);
    HWND target = info.hwndFocus && IsChild(dialog, info.hwndFocus) ? info.hwndFocus : dialog;
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

struct Ending {
    const char *label;
    void (*end)(HWND dialog);
};
const Ending endingsWithoutSaving[] = {
    {"Cancel", [](HWND d) { ClickButton(d, IDCANCEL); }},
    {"Esc", [](HWND d) { PressKey(d, VK_ESCAPE); }},
    {"close box", [](HWND d) { PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
};

TEST_F(SettingsExport, EndingWithoutOkLeavesTheFileAsItWas)
{
    Bytes original = RecordBytes(SampleRecord());
    for (const Ending &e : endingsWithoutSaving) {
        ASSERT_TRUE(WriteFileBytes(file, original.data(), original.size()));
        AgeFile();
        FILETIME before = WriteTime();
        EXPECT_EQ(1, RunOption([&](HWND dialog) {
            EXPECT_EQ("2024", ControlText(dialog, IDC_YEAR)) << e.label << ": not the file's record";
            ChangeSomething(dialog);
            e.end(dialog);
        })) << e.label;
        EXPECT_TRUE(ReadFileBytes(file) == original) << e.label << ": the file changed";
        FILETIME after = WriteTime();
        EXPECT_EQ(0, CompareFileTime(&before, &after)) << e.label << ": the file was rewritten";
    }
}

TEST_F(SettingsExport, EndingWithoutOkWritesNoFile)
{
    for (const Ending &e : endingsWithoutSaving) {
        EXPECT_EQ(1, RunOption([&](HWND dialog) {
            ChangeSomething(dialog);
            e.end(dialog);
        })) << e.label;
        EXPECT_FALSE(FileExists(file)) << e.label;
    }
}

// A dialog that cannot be made (its owner is gone) is no OK: the file stays.
TEST_F(SettingsExport, DialogThatCannotOpenSavesNothing)
{
    Bytes original = RecordBytes(SampleRecord());
    ASSERT_TRUE(WriteFileBytes(file, original.data(), original.size()));
    AgeFile();
    FILETIME before = WriteTime();
    HWND gone = CreateWindowExA(0, "STATIC", "gone", WS_OVERLAPPED, 0, 0, 10, 10, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
    DestroyWindow(gone);
    EXPECT_EQ(1, dll.option(gone, folder.c_str()));
    EXPECT_TRUE(ReadFileBytes(file) == original);
    FILETIME after = WriteTime();
    EXPECT_EQ(0, CompareFileTime(&before, &after)) << "the file was rewritten";
}

// OK rewrites the record also when nothing changed: a file too long is cut
// to the record, a missing one is made with the defaults, and the bytes
// after the face's terminator go out as they came in.
TEST_F(SettingsExport, OkWritesTheWholeRecord)
{
    CalendarSettings defaults;
    memset(&defaults, 0, sizeof defaults);
    SetDefaultSettings(&defaults);
    Bytes sample = RecordBytes(SampleRecord());
    Bytes longer = sample;
    longer.resize(400, 0xEE);
    struct Case {
        const char *label;
        bool haveFile;
        Bytes file;
        Bytes saved;
        void (*end)(HWND dialog);
    } cases[] = {
        {"OK on the file's record", true, sample, sample, [](HWND d) { ClickButton(d, IDOK); }},
        {"Enter on the file's record", true, sample, sample, [](HWND d) { PressKey(d, VK_RETURN); }},
        {"OK on a file longer than the record", true, longer, sample,
         [](HWND d) { ClickButton(d, IDOK); }},
        {"OK with no file", false, Bytes(), RecordBytes(defaults),
         [](HWND d) { ClickButton(d, IDOK); }},
    };
    for (const Case &c : cases) {
        ASSERT_NO_FATAL_FAILURE(LoadFreshModule());
        DeleteFileA(file.c_str());
        FILETIME before = {};
        if (c.haveFile) {
            ASSERT_TRUE(WriteFileBytes(file, c.file.data(), c.file.size()));
            AgeFile();
            before = WriteTime();
        }
        EXPECT_EQ(1, RunOption([&](HWND dialog) { c.end(dialog); })) << c.label;
        Bytes saved = ReadFileBytes(file);
        ASSERT_EQ(332u, saved.size()) << c.label;
        for (size_t i = 0; i < saved.size(); i++)
            ASSERT_EQ(c.saved[i], saved[i]) << c.label << ": byte " << i;
        FILETIME after = WriteTime();
        if (c.haveFile) {
            EXPECT_EQ(1, CompareFileTime(&after, &before)) << c.label << ": not rewritten";
        }
    }
}

// Every field that the dialog edits, changed through its control, reaches
// its place in the file. Typed offset and blur values are saved without a
// spinner step.
TEST_F(SettingsExport, OkSavesEveryChange)
{
    CalendarSettings start;
    memset(&start, 0, sizeof start);
    SetDefaultSettings(&start);
    ASSERT_TRUE(WriteFileBytes(file, &start, sizeof start));
    std::string face;
    EXPECT_EQ(1, RunOption([&](HWND dialog) {
        const struct {
            int id;
            const char *text;
        } typed[] = {{IDC_YEAR, "2001"}, {IDC_MONTH, "2"}, {IDC_FONT_SIZE, "30"},
                     {IDC_SHADOW_OFFSET, "77"}, {IDC_SHADOW_BLUR, "7"}, {IDC_MARGIN, "40"}};
        for (auto &t : typed) {
            SetControlText(dialog, t.id, "");
            TypeChars(dialog, t.id, t.text);
        }
        for (int id : {IDC_SEMI_TRANSPARENT, IDC_TOP_LEFT, IDC_KANJI, IDC_HORIZONTAL_LINES,
                       IDC_VERTICAL_LINES, IDC_ITALIC, IDC_BOLD})
            ClickButton(dialog, id);
        HWND combo = GetDlgItem(dialog, IDC_FACE);
        SendMessageA(combo, WM_KEYDOWN, VK_END, 0);
        face = ControlText(dialog, IDC_FACE);
        ClickButton(dialog, IDOK);
    }));
    CalendarSettings want = start;
    want.year = 2001, want.month = 2, want.fontSize = 30, want.shadowOffset = 77;
    want.shadowBlur = 7, want.margin = 40, want.layout = 1, want.numberPosition = 1;
    want.language = 1, want.horizontalLines = 0, want.verticalLines = 1, want.italic = 0;
    want.bold = 1;
    ASSERT_FALSE(face.empty());
    ASSERT_LT(face.size(), 32u);
    memcpy(want.faceName, face.c_str(), face.size() + 1);
    EXPECT_TRUE(FileHoldsRecord(file, want));
}

// The picture for the README: the dialog as it opens on the defaults, with
// the default colours on the faces of its colour buttons.
TEST_F(SettingsExport, Screenshot)
{
    bool saved = false;
    RunOption([&](HWND dialog) {
        RedrawWindow(dialog, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
        HGLOBAL picture = CaptureWindowPicture(dialog);
        ASSERT_TRUE(picture != NULL);
        const BYTE *dib = (const BYTE *)GlobalLock(picture);
        const BITMAPINFOHEADER *header = (const BITMAPINFOHEADER *)dib;
        int stride = DibStride(24, header->biWidth);
        RECT frame;
        GetWindowRect(dialog, &frame);
        const struct {
            int id;
            COLORREF colour;
        } faces[] = {{IDC_SHADOW_COLOUR, RGB(0, 32, 96)}, {IDC_LINE_COLOUR, RGB(0, 96, 128)}};
        for (auto &f : faces) {
            RECT button;
            GetWindowRect(GetDlgItem(dialog, f.id), &button);
            int x = (button.left + button.right) / 2 - frame.left;
            int y = (button.top + button.bottom) / 2 - frame.top;
            const BYTE *p = DibRowAt(dib, header->biHeight, stride, y) + x * 3;
            EXPECT_EQ(f.colour, RGB(p[2], p[1], p[0])) << "face of " << f.id;
        }
        GlobalUnlock(picture);
        GlobalFree(picture);
        saved = SaveCapture(dialog, "settings.png");
        ClickButton(dialog, IDCANCEL);
    });
    EXPECT_TRUE(saved);
}

}  // namespace
