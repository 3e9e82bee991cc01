// The colour picker on the live display: its template, the pictures read
// back from the controls and compared row by row with the conversion of
// their colours, the markers, the labels, clicks and drags through real
// mouse input, and how the dialog ends. Runs at the display's own depth;
// the 16-bit run shows the dithered rows.
#include "picker/colour_convert.h"
#include "raster/crt_math.h"
#include "picker/picker.h"
#include "picker/picker_ids.h"
#include "picker/picker_ops.h"
#include "picker/screen_row.h"
#include "tests/support/dialog_picture.h"
#include "tests/support/picker_driver.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

typedef std::vector<BYTE> Row;
typedef std::function<Row(int j, int width, int height)> RowModel;

static void PutBgr(Row *row, int i, int red, int green, int blue)
{
    (*row)[3 * i + 0] = (BYTE)blue;
    (*row)[3 * i + 1] = (BYTE)green;
    (*row)[3 * i + 2] = (BYTE)red;
}

// --- What the pictures should show ---------------------------------------

static Row ValueRow(int j, int width, int height)
{
    Row row(3 * (size_t)width);
    int level = 255 - 255 * j / (height - 1);
    for (int i = 0; i < width; i++)
        PutBgr(&row, i, level, level, level);
    return row;
}

static RowModel ChannelRows(int channel)
{
    return [channel](int, int width, int) {
        Row row(3 * (size_t)width, 0);
        for (int i = 0; i < width; i++)
            row[3 * i + 2 - channel] = (BYTE)(255 * i / (width - 1));
        return row;
    };
}

struct Picture {
    int id;
    const char *label;
    RowModel model;
};

static const std::vector<Picture> &Pictures()
{
    static const std::vector<Picture> pictures = {
        {IDC_PICKER_VALUE_BAR, "value bar", ValueRow},
        {IDC_PICKER_RED_BAR, "red bar", ChannelRows(0)},
        {IDC_PICKER_GREEN_BAR, "green bar", ChannelRows(1)},
        {IDC_PICKER_BLUE_BAR, "blue bar", ChannelRows(2)},
    };
    return pictures;
}

// "" when every row of the control shows its model as the row surface
// converts it at that place.
static std::string ComparePicture(HWND control, const RowModel &model)
{
    TestDib shown;
    if (!ReadControl(control, &shown))
        return "no read-back";
    std::string diff;
    for (int j = 0; j < shown.height && diff.empty(); j++) {
        Row row = model(j, shown.width, shown.height);
        std::vector<BYTE> want = ExpectedScreenPixels(row.data(), shown.width, 0, j);
        diff = ComparePixels(ScreenFormat, TestDibPixel(&shown, 0, j), want.data(), shown.width);
        if (!diff.empty())
            diff = "row " + std::to_string(j) + ", " + diff;
    }
    FreeTestDib(&shown);
    return diff;
}

static std::string CheckWheel(HWND control);

// Every ramp shows exactly its model and the wheel has the wheel's
// properties once the markers are off; the markers go back on afterwards.
static void ExpectCleanPictures(HWND dialog, const std::string &when)
{
    ToggleMarkers(dialog);
    for (const Picture &p : Pictures())
        EXPECT_EQ(ComparePicture(GetDlgItem(dialog, p.id), p.model), "") << p.label << ", " << when;
    EXPECT_EQ(CheckWheel(GetDlgItem(dialog, IDC_PICKER_WHEEL)), "") << "wheel, " << when;
    ToggleMarkers(dialog);
}

// --- Pixels ---------------------------------------------------------------

static unsigned PixelBits(const TestDib *dib, int x, int y)
{
    const BYTE *p = TestDibPixel(dib, x, y);
    unsigned bits = 0;
    for (int b = FormatColourBytes(ScreenFormat) - 1; b >= 0; b--)
        bits = bits << 8 | p[b];
    return bits;
}

static unsigned ColourMask()
{
    return ScreenFormat == 15 ? 0x7FFF : ScreenFormat == 16 ? 0xFFFF : 0xFFFFFF;
}

static bool ExactFormat()
{
    return ScreenFormat == 24 || ScreenFormat == 32;
}

// Red, green and blue of a pixel on a 24- or 32-bit display.
static void PixelRgb(const TestDib *dib, int x, int y, int *red, int *green, int *blue)
{
    const BYTE *p = TestDibPixel(dib, x, y);
    *red = p[redOffset];
    *green = p[greenOffset];
    *blue = p[blueOffset];
}

// --- The wheel --------------------------------------------------------------

// The wheel is checked by what it must show, not by its painting formula:
// a disc of radius r = height / 2 centred on (r, r), grey 180 all around it;
// inside, the value is 255 (one channel at 255), the saturation grows with
// the distance from the centre (the lowest channel is 255 - 255 d / r) and
// the hue is the angle, red to the left of the centre, 90 degrees above,
// cyan to the right, 270 below. A few points worked out by hand from the
// colour conversion's sectors pin the exact bytes.
struct WheelPoint {
    const char *label;
    int dx, dy;             // from the centre
    int red, green, blue;
};

// Half the radius (44: the wheel is 88 pixels high) gives saturation 127,
// so the lowest channel is 128; just inside the rim (43) saturation 249,
// lowest channel 6. Hue 360 (left) is sector position 255, all of it red;
// 180 (right) is position 127, one short of cyan (blue 253 and 250); 90
// (above) position 63, red falling to 195; 270 (below) position 191, red
// rising to 191.
static const WheelPoint wheelPoints[] = {
    {"centre", 0, 0, 255, 255, 255},
    {"left, half the radius", -22, 0, 255, 128, 128},
    {"right, half the radius", 22, 0, 128, 255, 253},
    {"above, half the radius", 0, -22, 195, 255, 128},
    {"below, half the radius", 0, 22, 191, 128, 255},
    {"left, at the rim", -43, 0, 255, 6, 6},
    {"right, at the rim", 43, 0, 6, 255, 250},
};

// The hue of a colour in degrees by the textbook formula, 0 for greys.
static double HueOf(int red, int green, int blue)
{
    int top = std::max(red, std::max(green, blue)), low = std::min(red, std::min(green, blue));
    double spread = top - low;
    if (spread == 0)
        return 0;
    double h = top == red     ? (green - blue) / spread
               : top == green ? 2 + (blue - red) / spread
                              : 4 + (red - green) / spread;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

static double DegreesApart(double a, double b)
{
    double d = std::fabs(a - b);
    while (d >= 360)
        d -= 360;
    return std::min(d, 360 - d);
}

// "" when the control shows the wheel; else the first place that does not.
static std::string CheckWheel(HWND control)
{
    TestDib shown;
    if (!ReadControl(control, &shown))
        return "no read-back";
    int r = shown.height / 2;
    std::string wrong;
    auto fail = [&](int x, int y, const std::string &what) {
        if (wrong.empty())
            wrong = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + what;
    };
    BYTE grey[3] = {180, 180, 180};
    for (int y = 0; y < shown.height; y++)
        for (int x = 0; x < shown.width; x++) {
            int dx = x - r, dy = y - r;
            if (dx * dx + dy * dy >= r * r) {
                std::vector<BYTE> want = ExpectedScreenPixels(grey, 1, x, y);
                if (!ComparePixels(ScreenFormat, TestDibPixel(&shown, x, y), want.data(), 1).empty())
                    fail(x, y, "not the grey around the disc");
                continue;
            }
            if (!ExactFormat())
                continue;
            int red, green, blue;
            PixelRgb(&shown, x, y, &red, &green, &blue);
            int top = std::max(red, std::max(green, blue)), low = std::min(red, std::min(green, blue));
            double distance = std::sqrt((double)(dx * dx + dy * dy)) / r;
            double angle = std::atan2((double)-dy, (double)-dx) * 180 / 3.14159265358979;
            if (top != 255)
                fail(x, y, "value " + std::to_string(top) + ", not 255");
            else if (std::fabs(low - (255 - 255 * distance)) > 1.5)
                fail(x, y, "lowest channel " + std::to_string(low) + " at distance " +
                               std::to_string(distance));
            else if (255 - low >= 64 && DegreesApart(HueOf(red, green, blue), angle < 0 ? angle + 360 : angle) > 4)
                fail(x, y, "hue " + std::to_string(HueOf(red, green, blue)) + " at angle " +
                               std::to_string(angle));
        }
    // The hand-made points on every display, as the row surface shows
    // their colours there.
    for (const WheelPoint &p : wheelPoints) {
        if (r != 44)
            break;
        int x = r + p.dx, y = r + p.dy;
        BYTE bgr[3] = {(BYTE)p.blue, (BYTE)p.green, (BYTE)p.red};
        std::vector<BYTE> want = ExpectedScreenPixels(bgr, 1, x, y);
        std::string diff = ComparePixels(ScreenFormat, TestDibPixel(&shown, x, y), want.data(), 1);
        if (!diff.empty())
            fail(x, y, std::string(p.label) + ": " + diff);
    }
    FreeTestDib(&shown);
    return wrong;
}

// --- The dialog itself ----------------------------------------------------

struct TemplateItem {
    int id;
    const char *cls;
    DWORD type;   // SS_ type for statics, BS_ type for buttons
    RECT units;   // x, y, width, height in dialog units
};

TEST(PickerDialog, TemplateLayout)
{
    static const TemplateItem items[] = {
        {IDC_PICKER_WHEEL, "Static", SS_GRAYRECT, {2, 2, 60, 50}},
        {IDC_PICKER_VALUE_BAR, "Static", SS_GRAYRECT, {67, 2, 10, 50}},
        {IDC_PICKER_HUE_LABEL, "Static", SS_LEFT, {2, 56, 35, 8}},
        {IDC_PICKER_SATURATION_LABEL, "Static", SS_LEFT, {2, 64, 35, 8}},
        {IDC_PICKER_VALUE_LABEL, "Static", SS_LEFT, {2, 72, 35, 8}},
        {IDC_PICKER_SWATCH, "Static", SS_GRAYRECT, {40, 56, 20, 20}},
        {IDC_PICKER_RED_BAR, "Static", SS_BLACKRECT, {86, 2, 60, 11}},
        {IDC_PICKER_GREEN_BAR, "Static", SS_BLACKRECT, {86, 20, 60, 11}},
        {IDC_PICKER_BLUE_BAR, "Static", SS_BLACKRECT, {86, 38, 60, 11}},
        {IDC_PICKER_RED_LABEL, "Static", SS_LEFT, {148, 4, 20, 8}},
        {IDC_PICKER_GREEN_LABEL, "Static", SS_LEFT, {148, 22, 20, 8}},
        {IDC_PICKER_BLUE_LABEL, "Static", SS_LEFT, {148, 40, 20, 8}},
        {IDOK, "Button", BS_DEFPUSHBUTTON, {72, 68, 48, 12}},
        {IDCANCEL, "Button", BS_PUSHBUTTON, {124, 68, 48, 12}},
    };
    int result = RunPicker(10, 20, 30, [&](HWND dialog) {
        EXPECT_EQ(WindowTextW(dialog), L"\u8272\u9078\u64C7");
        LONG style = GetWindowLongA(dialog, GWL_STYLE);
        EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        LOGFONTA font = {};
        GetObjectA((HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0), sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, "GB2312");
        HDC screen = GetDC(NULL);
        EXPECT_EQ(font.lfHeight, -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72));
        ReleaseDC(NULL, screen);
        RECT size = {0, 0, 178, 84}, client;
        MapDialogRect(dialog, &size);
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, size.right);
        EXPECT_EQ(client.bottom, size.bottom);

        HWND previous = NULL;
        for (const TemplateItem &item : items) {
            HWND control = GetDlgItem(dialog, item.id);
            ASSERT_TRUE(control != NULL) << "item " << item.id;
            EXPECT_EQ(GetWindow(control, GW_HWNDPREV), previous) << "order of item " << item.id;
            previous = control;
            char cls[32] = "";
            GetClassNameA(control, cls, sizeof cls);
            EXPECT_STRCASEEQ(cls, item.cls) << "item " << item.id;
            LONG controlStyle = GetWindowLongA(control, GWL_STYLE);
            EXPECT_EQ(controlStyle & 0x1F, (LONG)item.type) << "item " << item.id;
            if (strcmp(item.cls, "Static") == 0) {
                EXPECT_EQ(controlStyle & SS_NOTIFY, 0) << "item " << item.id << " takes clicks";
            }
            // Position and size are mapped apart, as the dialog manager does.
            RECT want = item.units;
            MapDialogRect(dialog, &want);
            want.right += want.left;
            want.bottom += want.top;
            RECT got;
            GetWindowRect(control, &got);
            MapWindowPoints(NULL, dialog, (POINT *)&got, 2);
            EXPECT_TRUE(EqualRect(&got, &want))
                << "item " << item.id << " at " << got.left << ", " << got.top << ", "
                << got.right << ", " << got.bottom << ", want " << want.left << ", " << want.top
                << ", " << want.right << ", " << want.bottom;
        }
        EXPECT_EQ(WindowTextW(GetDlgItem(dialog, IDOK)), L"OK");
        EXPECT_EQ(WindowTextW(GetDlgItem(dialog, IDCANCEL)), L"\u53D6\u6D88");
        ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
}

static void ExpectLabels(HWND dialog, const char *const want[6], const std::string &when)
{
    static const int ids[6] = {IDC_PICKER_RED_LABEL, IDC_PICKER_GREEN_LABEL,
                               IDC_PICKER_BLUE_LABEL, IDC_PICKER_HUE_LABEL,
                               IDC_PICKER_SATURATION_LABEL, IDC_PICKER_VALUE_LABEL};
    for (int k = 0; k < 6; k++)
        EXPECT_EQ(ItemText(dialog, ids[k]), want[k]) << when;
}

TEST(PickerDialog, OpensCentredWithTheColourInEveryForm)
{
    int result = RunPicker(0, 32, 96, [&](HWND dialog) {
        EXPECT_EQ(pickerState.hue, 219);
        EXPECT_EQ(pickerState.saturation, 255);
        EXPECT_EQ(pickerState.value, 96);
        static const char *const labels[6] = {"R:  0", "G: 12", "B: 37", "H:219", "S:100", "V: 37"};
        ExpectLabels(dialog, labels, "on opening");

        RECT rect;
        GetWindowRect(dialog, &rect);
        EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2);
        EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2);

        // The swatch: the colour itself, as exactly as the display holds it.
        TestDib swatch;
        ASSERT_TRUE(ReadControl(GetDlgItem(dialog, IDC_PICKER_SWATCH), &swatch));
        if (ExactFormat()) {
            for (int y = 0; y < swatch.height; y += swatch.height - 1)
                for (int x = 0; x < swatch.width; x += swatch.width - 1) {
                    int red, green, blue;
                    PixelRgb(&swatch, x, y, &red, &green, &blue);
                    EXPECT_TRUE(red == 0 && green == 32 && blue == 96)
                        << "swatch at " << x << ", " << y << ": " << red << ", " << green << ", "
                        << blue;
                }
        } else {
            // 5 bits a channel: 0, 32 >> 3, 96 >> 3.
            EXPECT_EQ(PixelBits(&swatch, swatch.width / 2, swatch.height / 2) & 0x7FFF,
                      0u << 10 | 4u << 5 | 12u);
        }
        FreeTestDib(&swatch);
        // The README's picture, from the exact 24-bit display only.
        if (ExactFormat()) {
            EXPECT_TRUE(SaveCapture(dialog, "picker.png"));
        }
        ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
}

TEST(PickerDialog, PaintsTheWheelAndTheRampsRowByRow)
{
    int result = RunPicker(200, 100, 50, [&](HWND dialog) {
        ExpectCleanPictures(dialog, "after opening");
        if (!ExactFormat()) {
            ClickItem(dialog, IDCANCEL);
            return;
        }
        // Landmarks that do not lean on the conversion: white centre, red
        // left of it, cyan right of it, yellow-green above, grey outside.
        ToggleMarkers(dialog);
        TestDib wheel;
        ASSERT_TRUE(ReadControl(GetDlgItem(dialog, IDC_PICKER_WHEEL), &wheel));
        int r = wheel.height / 2, red, green, blue;
        PixelRgb(&wheel, r, r, &red, &green, &blue);
        EXPECT_TRUE(red == 255 && green == 255 && blue == 255) << "centre";
        PixelRgb(&wheel, 1, r, &red, &green, &blue);
        EXPECT_TRUE(red == 255 && green < 40 && green == blue) << "left: " << green;
        PixelRgb(&wheel, 2 * r - 1, r, &red, &green, &blue);
        EXPECT_TRUE(green == 255 && red < 40 && blue > 200) << "right: " << red << ", " << blue;
        PixelRgb(&wheel, r, 1, &red, &green, &blue);
        EXPECT_TRUE(green == 255 && blue < 40 && red > 100 && red < 200) << "top: " << red;
        PixelRgb(&wheel, 0, 0, &red, &green, &blue);
        EXPECT_TRUE(red == 180 && green == 180 && blue == 180) << "corner";
        PixelRgb(&wheel, wheel.width - 1, r, &red, &green, &blue);
        EXPECT_TRUE(red == 180 && green == 180 && blue == 180) << "right of the disc";
        FreeTestDib(&wheel);
        ToggleMarkers(dialog);
        ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
}

// --- Markers --------------------------------------------------------------

typedef std::set<std::pair<int, int>> PixelSet;

// Where the markers of the current state lie, per control: every pixel of
// their lines, end points excluded; `twice` holds the wheel cross's centre,
// which both of its lines invert. The wheel's centre is the case's own,
// worked out by hand.
static PixelSet MarkerPixels(HWND dialog, int id, POINT wheel, PixelSet *twice)
{
    RECT c;
    GetClientRect(GetDlgItem(dialog, id), &c);
    PixelSet line;
    if (id == IDC_PICKER_WHEEL) {
        EXPECT_EQ(44, c.bottom / 2) << "the wheel is no longer 88 pixels high";
        int x = wheel.x, y = wheel.y;
        for (int k = -8; k < 8; k++) {
            line.insert({x + k, y});
            line.insert({x, y + k});
        }
        twice->insert({x, y});
    } else if (id == IDC_PICKER_VALUE_BAR) {
        int y = c.bottom - pickerState.value * c.bottom / 255;
        for (int x = 0; x < c.right; x++)
            line.insert({x, y});
    } else {
        const int level[3] = {pickerState.red, pickerState.green, pickerState.blue};
        int x = level[id - IDC_PICKER_RED_BAR] * (c.right - 1) / 255;
        for (int y = 0; y < c.bottom; y++)
            line.insert({x, y});
    }
    return line;
}

// Compares the control with markers against it without: every changed
// pixel lies on the marker and is the clean pixel inverted. Returns "" or
// the first fault; *changed counts the inverted pixels.
static std::string CompareMarker(HWND dialog, int id, POINT wheel, const TestDib *clean,
                                 const TestDib *shown, int *changed)
{
    PixelSet twice;
    PixelSet line = MarkerPixels(dialog, id, wheel, &twice);
    *changed = 0;
    for (int y = 0; y < clean->height; y++)
        for (int x = 0; x < clean->width; x++) {
            unsigned before = PixelBits(clean, x, y), after = PixelBits(shown, x, y);
            std::string at = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (before == after)
                continue;
            if (!line.count({x, y}) || twice.count({x, y}))
                return "changed off the marker at " + at;
            if (after != (before ^ ColourMask()))
                return "not inverted at " + at;
            ++*changed;
        }
    return "";
}

struct MarkerCase {
    const char *label;
    int red, green, blue;
    bool valueMarkerShows;   // value 0 puts it just below the bar
    POINT wheel;             // the wheel cross's centre on the 88-pixel wheel (r = 44)
};

TEST(PickerDialog, MarkersInvertTheirLinesAndUndoThemselves)
{
    // The centre is r + r s / 255 (cos, sin) of hue - 180 degrees, truncated:
    // dark blue is hue 219, s 255: 44 + 44 (0.777, 0.629) = (78.2, 71.7);
    // orange is hue 19, s 191: 44 + 33 (-0.946, -0.326) = (12.8, 33.3).
    // Red is hue 0 at full saturation: cos -180 degrees gives x 0, and sin
    // -180 degrees is not quite 0 in double but -1.2e-16, which takes y just
    // under 44, to 43. Grey has s 0: the centre.
    static const MarkerCase cases[] = {
        {"dark blue", 0, 32, 96, true, {78, 71}},
        {"white: top row, last columns, wheel centre", 255, 255, 255, true, {44, 44}},
        {"black: below the bar, first columns", 0, 0, 0, false, {44, 44}},
        {"red: wheel cross cut at the left edge", 255, 0, 0, true, {0, 43}},
        {"orange", 200, 100, 50, true, {12, 33}},
    };
    for (const MarkerCase &c : cases) {
        int result = RunPicker(c.red, c.green, c.blue, [&](HWND dialog) {
            for (const Picture &p : Pictures()) {
                HWND control = GetDlgItem(dialog, p.id);
                TestDib shown, clean, again;
                ASSERT_TRUE(ReadControl(control, &shown));
                ToggleMarkers(dialog);
                ASSERT_TRUE(ReadControl(control, &clean));
                ToggleMarkers(dialog);
                ASSERT_TRUE(ReadControl(control, &again));
                int changed = 0;
                EXPECT_EQ(CompareMarker(dialog, p.id, c.wheel, &clean, &shown, &changed), "")
                    << c.label << ", " << p.label;
                bool shows = p.id != IDC_PICKER_VALUE_BAR || c.valueMarkerShows;
                EXPECT_EQ(changed > 0, shows) << c.label << ", " << p.label << ": " << changed
                                              << " pixels inverted";
                EXPECT_EQ(memcmp(shown.bits, again.bits, (size_t)shown.stride * shown.height), 0)
                    << c.label << ", " << p.label << ": markers drawn twice do not restore";
                FreeTestDib(&shown);
                FreeTestDib(&clean);
                FreeTestDib(&again);
            }
            ClickItem(dialog, IDCANCEL);
        });
        EXPECT_EQ(result, 0) << c.label;
    }
}

// A dotted inverted line on a 37 x 23 picture: only pixels of the line,
// end point excluded, change, each to its inverse; the second drawing
// restores every byte, and the DC keeps its pen and mix mode.
TEST(XorDottedLine, InvertsAndRestores)
{
    TestDib picture;
    ASSERT_TRUE(MakeTestDib(&picture, 32, 37, 23));
    for (int y = 0; y < 23; y++)
        for (int x = 0; x < 37; x++) {
            BYTE *p = TestDibPixel(&picture, x, y);
            p[0] = (BYTE)(7 * x);
            p[1] = (BYTE)(11 * y);
            p[2] = (BYTE)(200 - x - y);
        }
    std::vector<BYTE> before(picture.bits, picture.bits + picture.stride * 23);
    XorDottedLine(picture.dc, 3, 9, 30, 9);
    GdiFlush();
    int inverted = 0;
    for (int y = 0; y < 23; y++)
        for (int x = 0; x < 37; x++) {
            const BYTE *now = TestDibPixel(&picture, x, y);
            const BYTE *was = before.data() + picture.stride * y + 4 * x;
            if (memcmp(now, was, 3) == 0)
                continue;
            EXPECT_TRUE(y == 9 && x >= 3 && x < 30) << "changed at " << x << ", " << y;
            EXPECT_TRUE(now[0] == (BYTE)~was[0] && now[1] == (BYTE)~was[1] &&
                        now[2] == (BYTE)~was[2])
                << "not inverted at " << x << ", " << y;
            inverted++;
        }
    EXPECT_GT(inverted, 5);
    XorDottedLine(picture.dc, 3, 9, 30, 9);
    GdiFlush();
    EXPECT_EQ(memcmp(before.data(), picture.bits, before.size()), 0);
    // The DC is left as it was: copy mode, its own pen.
    EXPECT_EQ(GetROP2(picture.dc), R2_COPYPEN);
    EXPECT_EQ(GetCurrentObject(picture.dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    // Whatever mix mode the DC had is the one it gets back.
    SetROP2(picture.dc, R2_MERGEPEN);
    XorDottedLine(picture.dc, 3, 9, 30, 9);
    XorDottedLine(picture.dc, 3, 9, 30, 9);
    GdiFlush();
    EXPECT_EQ(GetROP2(picture.dc), R2_MERGEPEN);
    EXPECT_EQ(memcmp(before.data(), picture.bits, before.size()), 0);
    FreeTestDib(&picture);
}

// --- Clicks and drags -----------------------------------------------------

struct State {
    int red, green, blue, hue, saturation, value;
};

static State CurrentState()
{
    volatile PickerState *s = &pickerState;
    State now = {s->red, s->green, s->blue, s->hue, s->saturation, s->value};
    return now;
}

static bool operator==(const State &a, const State &b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.hue == b.hue &&
           a.saturation == b.saturation && a.value == b.value;
}

static std::ostream &operator<<(std::ostream &out, const State &s)
{
    return out << "rgb (" << s.red << ", " << s.green << ", " << s.blue << ") hsv (" << s.hue
               << ", " << s.saturation << ", " << s.value << ")";
}

// A point of a control from its client size: x = halvesX x width / 2 + dx,
// y = halvesY x height / 2 + dy. The wheel counts as 2r wide, so that one
// half is its centre column r = height / 2.
struct Spot {
    int id;
    int halvesX, dx, halvesY, dy;
};

static POINT SpotPoint(HWND dialog, const Spot &spot)
{
    RECT c;
    HWND control = GetDlgItem(dialog, spot.id);
    GetClientRect(control, &c);
    int width = spot.id == IDC_PICKER_WHEEL ? c.bottom / 2 * 2 : c.right;
    POINT p = {spot.halvesX * width / 2 + spot.dx, spot.halvesY * c.bottom / 2 + spot.dy};
    ClientToScreen(control, &p);
    return p;
}

struct Step {
    Spot at;
    State want;
};

struct DragCase {
    const char *label;
    int red, green, blue;
    std::vector<Step> steps;   // the first is the press, the rest moves
    const char *labels[6];     // R, G, B, H, S, V after the release
};

// Presses at p until done() holds steadily, three times at most; the
// button stays down. Wine's cached button state can hide a press from the
// drag loop on a busy machine, and a late pointer motion can carry the
// cursor off p: a press that missed is released and made again from p.
static bool PressUntil(HWND dialog, POINT p, const std::function<bool()> &done)
{
    for (int attempt = 0; attempt < 3; attempt++) {
        if (attempt > 0) {
            ReleaseLeft();
            WaitIdle(dialog);
        }
        if (!MoveMouseAndRest(dialog, p.x, p.y))
            continue;
        PressLeft(dialog);
        if (WaitUntilSteady(done))
            return true;
    }
    return false;
}

// Presses at the first step, moves through the others waiting each time
// for the state the step wants, releases, and checks the labels and that
// the markers moved without leaving traces.
static void RunDrag(const DragCase &c)
{
    int result = RunPicker(c.red, c.green, c.blue, [&](HWND dialog) {
        for (size_t k = 0; k < c.steps.size(); k++) {
            const Step &step = c.steps[k];
            POINT p = SpotPoint(dialog, step.at);
            auto wanted = [&] { return CurrentState() == step.want; };
            bool reached;
            if (k == 0)
                reached = PressUntil(dialog, p, wanted);
            else
                reached = MoveMouseTo(p.x, p.y) && WaitUntilSteady(wanted);
            EXPECT_TRUE(reached) << c.label << ", step " << k << ": " << CurrentState()
                                 << ", want " << step.want;
            if (!reached)
                break;
        }
        ReleaseLeft();
        WaitIdle(dialog);
        EXPECT_EQ(CurrentState(), c.steps.back().want) << c.label << " after the release";
        ExpectLabels(dialog, c.labels, c.label);
        ExpectCleanPictures(dialog, c.label);
        ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0) << c.label;
}

enum { W = IDC_PICKER_WHEEL, VB = IDC_PICKER_VALUE_BAR, RB = IDC_PICKER_RED_BAR,
       GB = IDC_PICKER_GREEN_BAR, BB = IDC_PICKER_BLUE_BAR };

TEST(PickerDialog, ClicksOnThePictures)
{
    static const DragCase cases[] = {
        {"wheel centre: hue 180, grey at the value", 0, 32, 96,
         {{{W, 1, 0, 1, 0}, {96, 96, 96, 180, 0, 96}}},
         {"R: 37", "G: 37", "B: 37", "H:180", "S:  0", "V: 37"}},
        {"wheel left edge on the centre row: hue 360", 0, 32, 96,
         {{{W, 0, 0, 1, 0}, {96, 0, 0, 360, 255, 96}}},
         {"R: 37", "G:  0", "B:  0", "H:360", "S:100", "V: 37"}},
        {"wheel top edge: hue 90", 0, 32, 96,
         {{{W, 1, 0, 0, 0}, {51, 96, 0, 90, 255, 96}}},
         {"R: 20", "G: 37", "B:  0", "H: 90", "S:100", "V: 37"}},
        {"wheel while value is 0: value becomes 255", 0, 0, 0,
         {{{W, 0, 0, 1, 0}, {255, 0, 0, 360, 255, 255}}},
         {"R:100", "G:  0", "B:  0", "H:360", "S:100", "V:100"}},
        {"value bar top row", 0, 32, 96,
         {{{VB, 1, 0, 0, 0}, {0, 92, 255, 219, 255, 255}}},
         {"R:  0", "G: 36", "B:100", "H:219", "S:100", "V:100"}},
        {"value bar bottom row", 0, 32, 96,
         {{{VB, 1, 0, 2, -1}, {0, 0, 0, 219, 255, 0}}},
         {"R:  0", "G:  0", "B:  0", "H:219", "S:100", "V:  0"}},
        {"red bar last column", 0, 32, 96,
         {{{RB, 2, -1, 1, 0}, {255, 32, 96, 342, 223, 255}}},
         {"R:100", "G: 12", "B: 37", "H:342", "S: 87", "V:100"}},
        {"green bar first column", 0, 32, 96,
         {{{GB, 0, 0, 1, 0}, {0, 0, 96, 239, 255, 96}}},
         {"R:  0", "G:  0", "B: 37", "H:239", "S:100", "V: 37"}},
    };
    for (const DragCase &c : cases)
        RunDrag(c);
}

TEST(PickerDialog, DragsFollowThePointerBeyondTheControls)
{
    static const DragCase cases[] = {
        {"red bar: beyond the right end 255, beyond the left 0", 200, 100, 50,
         {{{RB, 0, 0, 1, 0}, {0, 100, 50, 149, 255, 100}},
          {{RB, 2, 30, 1, 0}, {255, 100, 50, 14, 205, 255}},
          {{RB, 0, -30, 1, 0}, {0, 100, 50, 149, 255, 100}},
          {{RB, 2, 40, 0, -20}, {255, 100, 50, 14, 205, 255}}},
         {"R:100", "G: 39", "B: 19", "H: 14", "S: 80", "V:100"}},
        {"value bar: above 255, below 0", 200, 100, 50,
         {{{VB, 1, 0, 2, -1}, {0, 0, 0, 19, 191, 0}},
          {{VB, 1, 0, 0, -30}, {255, 122, 64, 19, 191, 255}},
          {{VB, 1, 0, 2, 30}, {0, 0, 0, 19, 191, 0}},
          {{VB, 2, 25, 0, -40}, {255, 122, 64, 19, 191, 255}}},
         {"R:100", "G: 47", "B: 25", "H: 19", "S: 74", "V:100"}},
        {"wheel: saturation held at 255 outside the control", 0, 32, 96,
         {{{W, 1, 0, 1, 0}, {96, 96, 96, 180, 0, 96}},
          {{W, 0, -30, 1, 0}, {96, 0, 0, 360, 255, 96}},
          {{W, 1, 0, 0, -40}, {51, 96, 0, 90, 255, 96}}},
         {"R: 20", "G: 37", "B:  0", "H: 90", "S:100", "V: 37"}},
    };
    for (const DragCase &c : cases)
        RunDrag(c);
}

// The left-button presses that the dialog's thread takes from its queue,
// and the window and point of the last.
static volatile LONG pressesTaken;
static HWND pressWindow;
static POINT pressPoint;

static LRESULT CALLBACK NotePress(int code, WPARAM message, LPARAM info)
{
    if (code == HC_ACTION && message == WM_LBUTTONDOWN) {
        pressWindow = ((MOUSEHOOKSTRUCT *)info)->hwnd;
        pressPoint = ((MOUSEHOOKSTRUCT *)info)->pt;
        InterlockedIncrement(&pressesTaken);
    }
    return CallNextHookEx(NULL, code, message, info);
}

// A click between the controls starts no drag. The press must be seen to
// reach the dialog itself there, or an unchanged colour would prove nothing.
TEST(PickerDialog, ClickBesideThePicturesChangesNothing)
{
    int result = RunPicker(0, 32, 96, [&](HWND dialog) {
        State before = CurrentState();
        RECT gap = {81, 20, 82, 21};   // between the value bar and the green bar
        MapDialogRect(dialog, &gap);
        POINT p = {gap.left, gap.top};
        ClientToScreen(dialog, &p);
        pressesTaken = 0;
        HHOOK hook = SetWindowsHookExA(WH_MOUSE, NotePress, NULL,
                                       GetWindowThreadProcessId(dialog, NULL));
        EXPECT_TRUE(hook != NULL);
        if (hook && MoveMouseAndRest(dialog, p.x, p.y)) {
            PressLeft(dialog);
            EXPECT_TRUE(WaitUntil([] { return pressesTaken > 0; })) << "the press never arrived";
            ReleaseLeft();
        }
        WaitIdle(dialog);
        if (hook)
            UnhookWindowsHookEx(hook);
        EXPECT_EQ(pressesTaken, 1);
        EXPECT_EQ(pressWindow, dialog) << "the press landed on another window";
        EXPECT_TRUE(pressPoint.x == p.x && pressPoint.y == p.y)
            << "pressed at (" << pressPoint.x << ", " << pressPoint.y << "), not (" << p.x << ", "
            << p.y << ")";
        EXPECT_EQ(CurrentState(), before);
        ClickItem(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
}

// --- How the dialog ends --------------------------------------------------

enum Ending { PressOk, PressCancel, CloseCommand, CloseKeys };

struct EndCase {
    const char *label;
    Ending ending;
    int want;
};

TEST(PickerDialog, OkKeepsTheNewColourCancelAndCloseDoNot)
{
    static const EndCase cases[] = {
        {"OK", PressOk, 1},
        {"Cancel", PressCancel, 0},
        {"close box command", CloseCommand, 0},
        {"Alt+F4", CloseKeys, 0},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.label);
        int result = RunPicker(0, 32, 96, [&](HWND dialog) {
            POINT p = SpotPoint(dialog, {GB, 2, -1, 1, 0});
            EXPECT_TRUE(PressUntil(dialog, p, [] { return pickerState.green == 255; })) << c.label;
            ReleaseLeft();
            WaitIdle(dialog);
            if (c.ending == CloseCommand)
                PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            else if (c.ending == CloseKeys)
                PressAltF4(dialog);
            else
                ClickItem(dialog, c.ending == PressOk ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(result, c.want) << c.label;
        // Either way the state holds the dragged colour; only OK tells the
        // caller to take it.
        EXPECT_EQ(CurrentState(), (State{0, 255, 96, 142, 255, 255})) << c.label;
    }
}
