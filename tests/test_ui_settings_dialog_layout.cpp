// The settings dialog's template: the compiled resource read back field by
// field, and the same table checked against the live dialog (classes,
// styles, ids, and rectangles converted from dialog units by the dialog's
// own MapDialogRect), its caption, font and centred position.
#include "dialog/dialog_ids.h"
#include "frame/module.h"
#include "settings/settings.h"
#include "text/font_catalogue.h"
#include "tests/support/dialog_drive.h"
#include "tests/support/dialog_template.h"
#include "host/plugin/plugin.h"
#include "tests/support/support.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// One row per control, in the template's order. Rows are matched by index both with the parsed
// template items and with the live child windows, so a row out of place fails every check that
// depends on its position.
struct ControlRow {
    int id;
    const wchar_t *className;
    DWORD style;   // besides WS_CHILD | WS_VISIBLE
    // Dialog units, not pixels: compared as they stand with the template, and put through
    // MapDialogRect before they are compared with live windows.
    int x, y, width, height;
    const wchar_t *caption;
};

// The style sets below are compared for equality, not bit by bit, so one bit too many or too few
// in a control fails its row.
const DWORD Label = SS_LEFT | WS_GROUP;
const DWORD Number = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
const DWORD CheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
// BS_OWNERDRAW leaves the painting to the dialog through WM_DRAWITEM, so the "-1" captions of
// these buttons are only window text.
const DWORD Colour = BS_OWNERDRAW | WS_TABSTOP;
const DWORD Face = CBS_DROPDOWNLIST | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;

// Of two radio buttons in a pair only the first carries WS_GROUP; the second belongs to its group
// because it lacks the flag. Controls that share the id -1 can be told apart only by their place
// in the table.
const ControlRow controls[] = {
    {-1, L"Button", BS_GROUPBOX, 2, 2, 154, 30, L"\u65E5\u66C6\u7684\u5E74\uFF0C\u6708"},
    {IDC_YEAR, L"Edit", Number, 6, 14, 32, 12, L""},
    {-1, L"Static", Label, 40, 16, 35, 8, L"\u5E74"},
    {IDC_MONTH, L"Edit", Number, 96, 14, 32, 12, L""},
    {-1, L"Static", Label, 130, 16, 25, 8, L"\u6708"},
    {-1, L"Button", BS_GROUPBOX, 2, 37, 154, 64, L"\u5B57\u9AD4"},
    {IDC_FACE, L"ComboBox", Face, 8, 50, 94, 96, L""},
    {-1, L"Static", Label, 10, 70, 40, 8, L"\u5B57\u5C3A\u5BF8(&S)"},
    {IDC_FONT_SIZE, L"Edit", Number, 52, 68, 22, 12, L""},
    {IDC_FONT_SIZE_SPIN, L"ScrollBar", SBS_VERT, 74, 68, 6, 12, L""},
    {-1, L"Static", Label, 84, 70, 41, 8, L"\u756B\u7D20"},
    {IDC_ITALIC, L"Button", CheckBox, 10, 84, 40, 10, L"\u659C\u9AD4(&I)"},
    {IDC_BOLD, L"Button", CheckBox, 52, 84, 40, 10, L"\u7C97\u9AD4(&B)"},
    {-1, L"Button", BS_GROUPBOX, 2, 106, 154, 49, L"\u5F62\u72C0"},
    {IDC_PICTURE_ON_TOP, L"Button", BS_AUTORADIOBUTTON | WS_GROUP, 9, 116, 89, 10,
     L"\u5716\u5F62\u653E\u7F6E\u5728\u4E0A\u65B9(&U)"},
    {IDC_SEMI_TRANSPARENT, L"Button", BS_AUTORADIOBUTTON, 9, 128, 89, 10,
     L"\u534A\u900F\u660E(&A)"},
    {-1, L"Button", BS_GROUPBOX, 162, 2, 118, 30, L"\u6578\u4F4D\u7684\u4F4D\u7F6E"},
    {IDC_CENTRED, L"Button", BS_AUTORADIOBUTTON | WS_GROUP, 169, 15, 44, 10,
     L"\u4E2D\u5FC3(&C)"},
    {IDC_TOP_LEFT, L"Button", BS_AUTORADIOBUTTON, 225, 15, 44, 10, L"\u5DE6\u4E0A(&L)"},
    {-1, L"Button", BS_GROUPBOX, 162, 37, 118, 64, L"\u6587\u5B57\u7684\u9670\u5F71"},
    {-1, L"Static", Label, 167, 50, 32, 8, L"\u504F\u659C(&O)"},
    {IDC_SHADOW_OFFSET, L"Edit", Number, 209, 48, 24, 12, L""},
    {IDC_SHADOW_OFFSET_SPIN, L"ScrollBar", SBS_VERT, 233, 48, 6, 12, L""},
    {-1, L"Static", Label, 242, 50, 36, 8, L"\u756B\u7D20"},
    {-1, L"Static", Label, 167, 64, 39, 8, L"\u6A21\u7CCA\u5316(&W)"},
    {IDC_SHADOW_BLUR, L"Edit", Number, 209, 63, 24, 12, L""},
    {IDC_SHADOW_BLUR_SPIN, L"ScrollBar", SBS_VERT, 233, 63, 6, 12, L""},
    {-1, L"Static", Label, 167, 80, 32, 8, L"\u8272(&L)"},
    {IDC_SHADOW_COLOUR, L"Button", Colour, 209, 78, 32, 12, L"-1"},
    {-1, L"Button", BS_GROUPBOX, 162, 106, 118, 49, L"\u7DDA"},
    {IDC_HORIZONTAL_LINES, L"Button", CheckBox, 168, 117, 40, 10, L"\u6A6B\u7DDA(&H)"},
    {IDC_VERTICAL_LINES, L"Button", CheckBox, 216, 117, 40, 10, L"\u7E31\u7DDA(&V)"},
    {-1, L"Static", Label, 167, 132, 32, 8, L"\u8272(&R)"},
    {IDC_LINE_COLOUR, L"Button", Colour, 209, 130, 32, 12, L"-1"},
    {-1, L"Button", BS_GROUPBOX, 286, 2, 118, 30, L"\u8868\u793A"},
    {IDC_ENGLISH, L"Button", BS_AUTORADIOBUTTON | WS_GROUP, 292, 15, 44, 10,
     L"\u82F1\u8A9E(&E)"},
    {IDC_KANJI, L"Button", BS_AUTORADIOBUTTON, 340, 15, 44, 10, L"\u4E2D\u6587(&J)"},
    {-1, L"Button", BS_GROUPBOX, 286, 37, 118, 30, L"\u7A7A\u767D"},
    {IDC_MARGIN, L"Edit", Number, 292, 50, 32, 12, L""},
    {IDC_MARGIN_SPIN, L"ScrollBar", SBS_VERT, 324, 50, 6, 12, L""},
    {-1, L"Static", Label, 335, 50, 36, 8, L"\u756B\u7D20"},
    {IDOK, L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 285, 126, 56, 14, L"OK"},
    {IDCANCEL, L"Button", BS_PUSHBUTTON | WS_TABSTOP, 348, 126, 56, 14, L"\u53D6\u6D88"},
};
const int controlCount = sizeof controls / sizeof controls[0];

// DS_SETFONT says that a point size and a face name follow in the template; both are checked along
// with this style.
const DWORD dialogStyle =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// UTF-8 text for failure messages. The length -1 takes the terminator along, so the result ends
// properly; the longest Chinese caption in the table, seven characters and "(&U)", needs 7 * 3 + 4
// + 1 = 26 of the 256 bytes.
std::string Narrow(const std::wstring &text)
{
    char ansi[256] = "";
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, ansi, sizeof ansi, NULL, NULL);
    return ansi;
}

// Names a row in a failure message. The id alone would not do, since labels and group boxes share
// -1. The index must be below controlCount.
std::string RowLabel(int index)
{
    return "control " + std::to_string(index) + " (id " + std::to_string(controls[index].id) +
           ", " + Narrow(controls[index].caption) + ")";
}

// Checks one parsed template, header first and then item by item. The trace adds the module's name
// to each failure, because the same checks run for two modules.
void ExpectTemplateMatchesTable(const TemplateDialog &t, const char *module)
{
    SCOPED_TRACE(module);
    EXPECT_EQ(dialogStyle, t.style);
    EXPECT_EQ(0u, t.exStyle);
    EXPECT_EQ(35, t.x);
    EXPECT_EQ(50, t.y);
    EXPECT_EQ(408, t.width);
    EXPECT_EQ(156, t.height);
    EXPECT_EQ(std::wstring(settingsCaption), t.caption);
    EXPECT_EQ(10, t.pointSize);
    EXPECT_EQ(std::wstring(L"GB2312"), t.fontFace);
    // Fatal, because the loop indexes items up to controlCount and would read past the end of a
    // shorter list. It leaves only this function, so the caller still goes on to its own cleanup.
    ASSERT_EQ((size_t)controlCount, t.items.size());
    for (int i = 0; i < controlCount; i++) {
        const ControlRow &want = controls[i];
        const TemplateItem &got = t.items[i];
        // The cast turns the table's -1 into 65535, its 16-bit form.
        EXPECT_EQ((WORD)want.id, got.id) << RowLabel(i);
        // Window class names are case-insensitive, so "Button" and "BUTTON" count as the same
        // class.
        EXPECT_EQ(0, _wcsicmp(want.className, got.className.c_str()))
            << RowLabel(i) << ": class " << Narrow(got.className);
        EXPECT_EQ(want.style | WS_CHILD | WS_VISIBLE, got.style) << RowLabel(i);
        EXPECT_EQ(0u, got.exStyle) << RowLabel(i);
        EXPECT_EQ(want.x, got.x) << RowLabel(i);
        EXPECT_EQ(want.y, got.y) << RowLabel(i);
        EXPECT_EQ(want.width, got.width) << RowLabel(i);
        EXPECT_EQ(want.height, got.height) << RowLabel(i);
        EXPECT_EQ(std::wstring(want.caption), got.caption) << RowLabel(i);
    }
}

// Enumeration callback; param carries the address of the caller's vector. A resource with a
// numeric id has that number in place of the pointer, so it must be skipped before the name is
// read as a string. TRUE keeps the enumeration going.
BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param)
{
    if (!IS_INTRESOURCE(name))
        ((std::vector<std::string> *)param)->push_back(name);
    return TRUE;
}

// The template exactly as compiled, in the test program and in the DLL,
// stored under the upper-case name and found by the lower-case one.
TEST(SettingsDialogTemplate, ResourceHoldsTheTable)
{
    TemplateDialog own;
    ASSERT_TRUE(LoadDialogTemplate(moduleInstance, "kv_zarovozo", &own));
    ExpectTemplateMatchesTable(own, "test program");

    wchar_t path[PluginPathSize];
    PluginPath(path);
    // Mapped as a data file, the DLL can be searched for resources without its entry point being
    // run.
    HMODULE dll = LoadLibraryExW(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(dll != NULL);
    std::vector<std::string> names;
    EnumResourceNamesA(dll, (LPCSTR)RT_DIALOG, CollectName, (LONG_PTR)&names);
    // This comparison is case-sensitive, unlike the resource lookup below, so it is what pins down
    // the stored spelling.
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), std::string("KV_ZAROVOZO")));
    TemplateDialog shipped;
    // Not fatal, so that the library is freed even when the template cannot be loaded.
    EXPECT_TRUE(LoadDialogTemplate(dll, "kv_zarovozo", &shipped));
    ExpectTemplateMatchesTable(shipped, "KV_CALEN.dll");
    FreeLibrary(dll);
}

// The settings record is global and may hold another test's values, so each test starts from the
// defaults and a newly enumerated font catalogue, which is freed afterwards.
class SettingsDialogLayout : public testing::Test {
protected:
    void SetUp() override
    {
        SetDefaultSettings(&calendarSettings);
        EnumerateFonts(NULL);
    }
    void TearDown() override { FreeFontCatalogue(); }
};

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

// The live style, with what controls change in their own styles undone: an
// edit turns its border into a sunken client edge, a combo box hands its
// vertical scroll bar to its list, and a radio button has a tab stop
// exactly while it is checked.
DWORD TemplateStyleOf(HWND control, const ControlRow &want, std::string *note)
{
    DWORD style = GetWindowLongA(control, GWL_STYLE);
    // The border is put back only where the client edge is found, so an edit with neither still
    // fails the comparison.
    if (wcscmp(want.className, L"Edit") == 0 &&
        (GetWindowLongA(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        style |= WS_BORDER;
    if (want.id == IDC_FACE) {
        // The size member must be filled in before the call. If the call fails, the scroll bar bit
        // stays off and the style comparison reports it.
        COMBOBOXINFO info = {sizeof info};
        if (GetComboBoxInfo(control, &info) && (GetWindowLongA(info.hwndList, GWL_STYLE) & WS_VSCROLL))
            style |= WS_VSCROLL;
    }
    // The low four bits of a button style are a number, not flags, hence the mask and the
    // equality. The class test keeps out other controls, where the same bits mean something else.
    if ((want.style & 0xF) == BS_AUTORADIOBUTTON && wcscmp(want.className, L"Button") == 0) {
        bool checked = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        // Reported through the note because the next step clears the tab stop, after which the
        // style comparison could no longer show the mismatch.
        if (checked != ((style & WS_TABSTOP) != 0))
            *note = "tab stop out of step with the check mark";
        style &= ~WS_TABSTOP;
    }
    return style;
}

// The children in creation order, as the table lists them. Positions and
// sizes are converted separately, as the dialog manager does. The dialog is
// an ANSI one, so its texts went through the ANSI code page on their way in.
void ExpectLiveControls(HWND dialog)
{
    // Dialog controls are created each below the one before in the Z order, so walking from the
    // first child downwards gives creation order.
    HWND child = GetWindow(dialog, GW_CHILD);
    for (int i = 0; i < controlCount; i++, child = GetWindow(child, GW_HWNDNEXT)) {
        ASSERT_TRUE(child != NULL) << "missing " << RowLabel(i);
        const ControlRow &want = controls[i];
        EXPECT_EQ((WORD)want.id, (WORD)GetDlgCtrlID(child)) << RowLabel(i);
        EXPECT_EQ(0, _wcsicmp(want.className, ClassOf(child).c_str()))
            << RowLabel(i) << ": class " << Narrow(ClassOf(child));
        std::string note;
        EXPECT_EQ(want.style | WS_CHILD | WS_VISIBLE, TemplateStyleOf(child, want, &note))
            << RowLabel(i);
        EXPECT_EQ("", note) << RowLabel(i);
        // Edits and the face list show values from the settings, not the empty captions of the
        // table.
        if (wcscmp(want.className, L"Edit") != 0 && want.id != IDC_FACE) {
            EXPECT_EQ(AsShownByAnsiWindow(want.caption), TextOf(child)) << RowLabel(i);
        }

        // Right and bottom hold width and height here, not edges, because rounding differs. With a
        // base unit 7 pixels wide, x = 2 gives 4 and width 154 gives 270, while converting the
        // edge 156 gives 273 and a width of only 269.
        RECT expected = {want.x, want.y, want.width, want.height};
        MapDialogRect(dialog, &expected);
        RECT got;
        GetWindowRect(child, &got);
        // Screen to client coordinates; a RECT is passed as its two corner points.
        MapWindowPoints(NULL, dialog, (POINT *)&got, 2);
        EXPECT_EQ(expected.left, got.left) << RowLabel(i);
        EXPECT_EQ(expected.top, got.top) << RowLabel(i);
        EXPECT_EQ(expected.right, got.right - got.left) << RowLabel(i) << ": width";
        // A drop-down list is as tall as its selection field; the height of
        // the dropped list is left to the combo box.
        if (want.id != IDC_FACE) {
            EXPECT_EQ(expected.bottom, got.bottom - got.top) << RowLabel(i) << ": height";
        }
    }
    // After the last row the loop has already stepped to the next sibling, so anything but NULL is
    // an extra control.
    EXPECT_TRUE(child == NULL) << "more children than the table holds";
}

TEST_F(SettingsDialogLayout, LiveDialogMatchesTheTable)
{
    // The checks run inside the script, so without this flag a dialog that never opened would pass
    // unnoticed.
    bool found = false;
    RunSettingsDialog(
        [](HWND dialog) {
            ExpectLiveControls(dialog);
            EXPECT_EQ(AsShownByAnsiWindow(settingsCaption), TextOf(dialog));
            DWORD style = GetWindowLongA(dialog, GWL_STYLE);
            // Only these bits are asked for, since the system can add others, such as
            // WS_CLIPSIBLINGS, to a live window.
            DWORD wanted = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
            EXPECT_EQ(wanted, style & wanted) << std::hex << style;

            // The template's size is that of the client area; caption and frame come on top of it.
            RECT size = {0, 0, 408, 156}, client;
            MapDialogRect(dialog, &size);
            GetClientRect(dialog, &client);
            EXPECT_EQ(size.right, client.right);
            EXPECT_EQ(size.bottom, client.bottom);

            // Centred on the screen at open, in place of the template's position.
            RECT frame;
            GetWindowRect(dialog, &frame);
            EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2, frame.left);
            EXPECT_EQ((GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2, frame.top);

            LOGFONTA font = {};
            HFONT handle = (HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0);
            ASSERT_TRUE(handle != NULL);
            // This returns the face name that was asked for, even where the system draws with a
            // substitute font.
            GetObjectA(handle, sizeof font, &font);
            EXPECT_STREQ("GB2312", font.lfFaceName);
            HDC screen = GetDC(NULL);
            // Points to pixels: at 96 dpi, 10 * 96 / 72 rounds to 13, so the height is -13. The
            // minus sign asks for character height instead of cell height.
            EXPECT_EQ(-MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72), font.lfHeight);
            ReleaseDC(NULL, screen);
            ClickButton(dialog, IDCANCEL);
        },
        &found);
    EXPECT_TRUE(found) << "the dialog did not appear";
}

}  // namespace
