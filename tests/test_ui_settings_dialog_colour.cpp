// The two colour buttons: their faces pixel by pixel (drawn on a memory
// DC and read back from the live buttons, released and held down), and the
// colour picker they open: the colour handed over, taken back on OK and
// shown at once, left alone on Cancel and on closing the picker.
#include "dialog/dialog_ids.h"
#include "dialog/settings_dialog.h"
#include "settings/settings.h"
#include "picker/picker.h"
#include "picker/picker_ids.h"
#include "text/font_catalogue.h"
#include "tests/support/dialog_drive.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>

namespace {

const COLORREF White = RGB(255, 255, 255), Black = RGB(0, 0, 0);
const COLORREF Untouched = RGB(0xCC, 0xCC, 0xCC);

// What the face shows at (x, y) of a w x h button: the colour inside a frame
// whose top and left edges are white and bottom and right edges black, on a
// black ground that leaves the last column and row alone. Held down, colour
// and frame move 2 pixels right and down. Another control gets the ground.
COLORREF ExpectedFace(int x, int y, int w, int h, bool held, bool colourButton, COLORREF colour)
{
    if (!colourButton)
        return x < w - 1 && y < h - 1 ? Black : Untouched;
    if (!held) {
        if (y == 0 || (x == 0 && y < h - 1))
            return White;
        if (y == h - 1 || x == w - 1)
            return Black;
        return colour;
    }
    if ((x == w - 1 && y < 2) || (y == h - 1 && x < 2))
        return Untouched;
    if (x < 2 || y < 2)
        return Black;
    if (x == 2 || y == 2)
        return White;
    return colour;
}

struct FaceCheck {
    int mismatches = 0;
    std::string first;
};

// Compares every pixel that the face paints; `skipUntouched` leaves out the
// pixels that nothing paints (their colour is the button's own then).
template <typename Reader>
FaceCheck CompareFace(Reader read, int w, int h, bool held, bool colourButton, COLORREF colour,
                      bool skipUntouched)
{
    FaceCheck check;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            COLORREF want = ExpectedFace(x, y, w, h, held, colourButton, colour);
            if (want == Untouched && skipUntouched)
                continue;
            COLORREF got = read(x, y);
            if (got != want && check.mismatches++ == 0) {
                char text[96];
                sprintf(text, "first at (%d, %d): got %06lX, want %06lX", x, y,
                        (unsigned long)got, (unsigned long)want);
                check.first = text;
            }
        }
    return check;
}

void SetColours(COLORREF shadow, COLORREF line)
{
    calendarSettings.shadowRed = GetRValue(shadow);
    calendarSettings.shadowGreen = GetGValue(shadow);
    calendarSettings.shadowBlue = GetBValue(shadow);
    calendarSettings.lineRed = GetRValue(line);
    calendarSettings.lineGreen = GetGValue(line);
    calendarSettings.lineBlue = GetBValue(line);
}

// An odd-sized face on a memory DC prefilled with 0xCC, so that pixels
// painted wrongly and pixels painted where nothing should be both show.
TEST(ColourButtonFace, DrawnPixelByPixel)
{
    struct Case {
        const char *label;
        UINT id, state;
        int shadow[3], line[3];
        COLORREF want;
    } cases[] = {
        {"shadow", IDC_SHADOW_COLOUR, 0, {200, 30, 90}, {10, 150, 250}, RGB(200, 30, 90)},
        {"shadow held", IDC_SHADOW_COLOUR, ODS_SELECTED, {200, 30, 90}, {10, 150, 250},
         RGB(200, 30, 90)},
        {"line", IDC_LINE_COLOUR, 0, {200, 30, 90}, {10, 150, 250}, RGB(10, 150, 250)},
        {"line held with focus", IDC_LINE_COLOUR, ODS_SELECTED | ODS_FOCUS, {200, 30, 90},
         {10, 150, 250}, RGB(10, 150, 250)},
        {"line with focus", IDC_LINE_COLOUR, ODS_FOCUS, {200, 30, 90}, {10, 150, 250},
         RGB(10, 150, 250)},
        {"components cut to 8 bits", IDC_SHADOW_COLOUR, 0, {0x1FF, 0x107, -1}, {0, 0, 0},
         RGB(0xFF, 0x07, 0xFF)},
        {"another control", 999, 0, {200, 30, 90}, {10, 150, 250}, 0},
        {"another control held", 999, ODS_SELECTED, {200, 30, 90}, {10, 150, 250}, 0},
    };
    const int w = 37, h = 23;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    ASSERT_TRUE(bitmap != NULL);
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const DWORD *pixels = (const DWORD *)bits;
    for (const Case &c : cases) {
        calendarSettings.shadowRed = c.shadow[0];
        calendarSettings.shadowGreen = c.shadow[1];
        calendarSettings.shadowBlue = c.shadow[2];
        calendarSettings.lineRed = c.line[0];
        calendarSettings.lineGreen = c.line[1];
        calendarSettings.lineBlue = c.line[2];
        memset(bits, 0xCC, w * h * 4);
        DRAWITEMSTRUCT item = {ODT_BUTTON, c.id, 0, ODA_DRAWENTIRE, c.state, NULL, dc,
                               {0, 0, w, h}, 0};
        bool colourButton = c.id == IDC_SHADOW_COLOUR || c.id == IDC_LINE_COLOUR;
        EXPECT_EQ(colourButton ? 1 : 0, DrawColourButton(NULL, &item)) << c.label;
        GdiFlush();
        FaceCheck check = CompareFace(
            [&](int x, int y) {
                DWORD p = pixels[y * w + x];
                return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
            },
            w, h, (c.state & ODS_SELECTED) != 0, colourButton, c.want, false);
        EXPECT_EQ(0, check.mismatches) << c.label << ": " << check.first;
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

class ColourButtons : public testing::Test {
protected:
    void SetUp() override
    {
        SetDefaultSettings(&calendarSettings);
        EnumerateFonts(NULL);
    }
    void TearDown() override { FreeFontCatalogue(); }
};

FaceCheck CompareLiveFace(HWND button, bool held, COLORREF colour)
{
    RECT client;
    GetClientRect(button, &client);
    HDC dc = GetDC(button);
    FaceCheck check = CompareFace([&](int x, int y) { return GetPixel(dc, x, y); }, client.right,
                                  client.bottom, held, true, colour, true);
    ReleaseDC(button, dc);
    return check;
}

COLORREF FaceCentre(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    RECT client;
    GetClientRect(button, &client);
    HDC dc = GetDC(button);
    COLORREF centre = GetPixel(dc, client.right / 2, client.bottom / 2);
    ReleaseDC(button, dc);
    return centre;
}

// The live buttons, as the dialog paints them, released and held down.
TEST_F(ColourButtons, LiveFacesShowTheirColours)
{
    const COLORREF shadow = RGB(200, 30, 90), line = RGB(10, 150, 250);
    SetColours(shadow, line);
    RunSettingsDialog([&](HWND dialog) {
        struct {
            int id;
            COLORREF colour;
        } buttons[] = {{IDC_SHADOW_COLOUR, shadow}, {IDC_LINE_COLOUR, line}};
        for (auto &b : buttons) {
            HWND button = GetDlgItem(dialog, b.id);
            UpdateWindow(button);
            FaceCheck check = CompareLiveFace(button, false, b.colour);
            EXPECT_EQ(0, check.mismatches) << b.id << " released: " << check.first;
            SendMessageA(button, BM_SETSTATE, TRUE, 0);
            UpdateWindow(button);
            check = CompareLiveFace(button, true, b.colour);
            EXPECT_EQ(0, check.mismatches) << b.id << " held: " << check.first;
            SendMessageA(button, BM_SETSTATE, FALSE, 0);
            UpdateWindow(button);
            check = CompareLiveFace(button, false, b.colour);
            EXPECT_EQ(0, check.mismatches) << b.id << " released again: " << check.first;
        }
        ClickButton(dialog, IDCANCEL);
    });
}

// Real mouse input, in the order the system takes it in.
void SendMouse(DWORD flags, int x = 0, int y = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_MOVE) {
        int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        input.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
        input.mi.dx = (x * 65536 + w - 1) / w;
        input.mi.dy = (y * 65536 + h - 1) / h;
    }
    SendInput(1, &input, sizeof input);
}

// Watching the picker's thread as it takes mouse messages in. The picker
// reads the pointer's position, which its thread learns only from the moves
// it takes in; and it follows a press while GetAsyncKeyState says the button
// is down, which under Wine may still say up for a moment after injected
// input: the hook holds a press back until the button reads down.
volatile LONG movesSeen;
POINT moveTarget;

LRESULT CALLBACK WatchMouse(int code, WPARAM message, LPARAM info)
{
    const MOUSEHOOKSTRUCT *mouse = (const MOUSEHOOKSTRUCT *)info;
    if (code >= 0 && message == WM_MOUSEMOVE && mouse->pt.x == moveTarget.x &&
        mouse->pt.y == moveTarget.y)
        InterlockedIncrement(&movesSeen);
    if (code >= 0 && message == WM_LBUTTONDOWN)
        for (DWORD start = GetTickCount(); GetTickCount() - start < 2000; Sleep(10))
            if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
                break;
    return CallNextHookEx(NULL, code, message, info);
}

// Moves the pointer and waits until the window's thread has taken the move.
bool MovePointerFor(HWND window, int x, int y)
{
    moveTarget.x = x;
    moveTarget.y = y;
    movesSeen = 0;
    SendMouse(MOUSEEVENTF_MOVE, x, y);
    bool seen = false;
    for (DWORD start = GetTickCount(); !seen && GetTickCount() - start < 5000; Sleep(10))
        seen = movesSeen != 0;
    SendMessageA(window, WM_NULL, 0, 0);   // the move handled, not only taken
    return seen;
}

bool WaitForRed(bool (*done)(int red))
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(10))
        if (done(pickerState.red))
            return true;
    return false;
}

// Presses the left button in the middle of the picker's red bar and drags
// past its right end, with real input. The picker reads the pointer when it
// takes the press, and then follows it in a loop of its own that handles no
// messages: so the button goes down only once the picker has taken in the
// pointer's move, the pointer moves on only once the drag has begun, and
// the waits watch PickerState itself.
bool DragRedBarPastItsEnd(HWND picker)
{
    RECT bar;
    GetWindowRect(GetDlgItem(picker, IDC_PICKER_RED_BAR), &bar);
    int y = (bar.top + bar.bottom) / 2;
    static int startRed;
    startRed = pickerState.red;
    HHOOK hook = SetWindowsHookExA(WH_MOUSE, WatchMouse, NULL,
                                   GetWindowThreadProcessId(picker, NULL));
    bool placed = MovePointerFor(picker, (bar.left + bar.right) / 2, y);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    bool begun = placed && WaitForRed([](int red) { return red != startRed; });
    SendMouse(MOUSEEVENTF_MOVE, bar.right + 30, y);
    bool reached = begun && WaitForRed([](int red) { return red == 255; });
    SendMouse(MOUSEEVENTF_LEFTUP);
    UnhookWindowsHookEx(hook);
    return reached;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[64] = L"";
    GetWindowTextW(window, text, 64);
    return text;
}

// Each button hands its colour to the picker, which opens over the disabled
// dialog; OK brings the picker's colour back and repaints the button at
// once, Cancel and the close box change neither the record nor the face,
// even after a drag has changed the picker's colour.
TEST_F(ColourButtons, PickerChoosesTheColour)
{
    typedef int CalendarSettings::*Field;
    enum Choice { SetState, DragRed };
    struct Case {
        const char *label;
        int id;
        Field red, green, blue;
        int otherId;
        Choice choice;
        int ending;   // IDOK, IDCANCEL, or 0 for the close box
    } cases[] = {
        {"shadow, red dragged, OK", IDC_SHADOW_COLOUR, &CalendarSettings::shadowRed,
         &CalendarSettings::shadowGreen, &CalendarSettings::shadowBlue, IDC_LINE_COLOUR,
         DragRed, IDOK},
        {"shadow, red dragged, Cancel", IDC_SHADOW_COLOUR, &CalendarSettings::shadowRed,
         &CalendarSettings::shadowGreen, &CalendarSettings::shadowBlue, IDC_LINE_COLOUR,
         DragRed, IDCANCEL},
        {"shadow, OK", IDC_SHADOW_COLOUR, &CalendarSettings::shadowRed,
         &CalendarSettings::shadowGreen, &CalendarSettings::shadowBlue, IDC_LINE_COLOUR,
         SetState, IDOK},
        {"line, OK", IDC_LINE_COLOUR, &CalendarSettings::lineRed, &CalendarSettings::lineGreen,
         &CalendarSettings::lineBlue, IDC_SHADOW_COLOUR, SetState, IDOK},
        {"line, red dragged, close box", IDC_LINE_COLOUR, &CalendarSettings::lineRed,
         &CalendarSettings::lineGreen, &CalendarSettings::lineBlue, IDC_SHADOW_COLOUR, DragRed,
         0},
        {"line, Cancel", IDC_LINE_COLOUR, &CalendarSettings::lineRed,
         &CalendarSettings::lineGreen, &CalendarSettings::lineBlue, IDC_SHADOW_COLOUR, SetState,
         IDCANCEL},
    };
    const COLORREF shadow = RGB(200, 30, 90), line = RGB(10, 150, 250);
    for (const Case &c : cases) {
        SetColours(shadow, line);
        const COLORREF before = c.id == IDC_SHADOW_COLOUR ? shadow : line;
        const COLORREF other = c.id == IDC_SHADOW_COLOUR ? line : shadow;
        const COLORREF picked =
            c.choice == DragRed ? RGB(255, GetGValue(before), GetBValue(before)) : RGB(5, 250, 128);
        CalendarSettings &s = calendarSettings;
        RunSettingsDialog([&](HWND dialog) {
            HANDLE click = StartSend(GetDlgItem(dialog, c.id), BM_CLICK, 0, 0);
            HWND picker = WaitForOwnedDialog(dialog);
            ASSERT_TRUE(picker != NULL) << c.label << ": no picker";
            EXPECT_EQ(AsShownByAnsiWindow(pickerCaption), WindowText(picker)) << c.label;
            EXPECT_FALSE(IsWindowEnabled(dialog)) << c.label << ": dialog enabled under the picker";
            EXPECT_EQ(before, RGB(pickerState.red, pickerState.green, pickerState.blue))
                << c.label << ": colour handed to the picker";
            if (c.choice == DragRed) {
                EXPECT_TRUE(DragRedBarPastItsEnd(picker)) << c.label << ": the drag did not reach 255";
                EXPECT_EQ(std::wstring(L"R:100"), WindowText(GetDlgItem(picker, IDC_PICKER_RED_LABEL)))
                    << c.label;
            } else {
                pickerState.red = GetRValue(picked);
                pickerState.green = GetGValue(picked);
                pickerState.blue = GetBValue(picked);
            }
            EXPECT_EQ(picked, RGB(pickerState.red, pickerState.green, pickerState.blue)) << c.label;
            // The picker moves off the dialog and the dialog catches up on
            // painting, so that closing the picker uncovers none of the
            // dialog: the face can then change only by its own repaint. (It
            // moves after the drag: pointer input right after a move of the
            // window may still be taken in by the window beneath.)
            RECT frame;
            GetWindowRect(picker, &frame);
            MoveWindow(picker, 0, 0, frame.right - frame.left, frame.bottom - frame.top, TRUE);
            RedrawWindow(dialog, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_EQ(before, FaceCentre(dialog, c.id)) << c.label << ": face before";
            if (c.ending)
                ClickButton(picker, c.ending);
            else
                SendMessageA(picker, WM_SYSCOMMAND, SC_CLOSE, 0);
            EXPECT_TRUE(FinishSend(click)) << c.label << ": the picker did not end";
            COLORREF want = c.ending == IDOK ? picked : before;
            EXPECT_EQ(want, RGB(s.*c.red, s.*c.green, s.*c.blue)) << c.label;
            EXPECT_EQ(want, FaceCentre(dialog, c.id)) << c.label << ": face";
            EXPECT_EQ(other, FaceCentre(dialog, c.otherId)) << c.label << ": other face";
            ClickButton(dialog, IDCANCEL);
        });
    }
}

}  // namespace
