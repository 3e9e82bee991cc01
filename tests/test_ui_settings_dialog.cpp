// The settings dialog worked control by control: what it shows at open,
// the number edits and their spinners, the check boxes, the radio pairs and
// the face list, each checked against the module-wide record it edits.
#include "dialog/dialog_fields.h"
#include "dialog/dialog_ids.h"
#include "dialog/settings_dialog.h"
#include "settings/settings.h"
#include "settings/settings_fields.h"
#include "text/default_face.h"
#include "text/font_catalogue.h"
#include "tests/support/dialog_drive.h"
#include "tests/support/record_compare.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

typedef int CalendarSettings::*Field;
CalendarSettings &record = calendarSettings;

class SettingsDialog : public testing::Test {
protected:
    void SetUp() override
    {
        memset(&record, 0, sizeof record);
        SetDefaultSettings(&record);
        EnumerateFonts(NULL);
    }
    void TearDown() override
    {
        if (ownCatalogue)
            fontCatalogue.entries = NULL;
        FreeFontCatalogue();
    }
    // Replaces the system's catalogue by the given names.
    void UseCatalogue(const std::vector<const char *> &names)
    {
        FreeFontCatalogue();
        entries.assign(names.size() + 1, FontEntry());
        for (size_t i = 0; i < names.size(); i++)
            strcpy(entries[i].name, names[i]);
        fontCatalogue.entries = entries.data();
        fontCatalogue.count = (int)names.size();
        fontCatalogue.capacity = (int)entries.size();
        ownCatalogue = true;
    }
    std::vector<FontEntry> entries;
    bool ownCatalogue = false;
};

std::string ComboSelection(HWND dialog)
{
    HWND combo = GetDlgItem(dialog, IDC_FACE);
    int index = (int)SendMessageA(combo, CB_GETCURSEL, 0, 0);
    char text[256] = "";
    if (index != CB_ERR)
        SendMessageA(combo, CB_GETLBTEXT, index, (LPARAM)text);
    return index == CB_ERR ? "(none)" : text;
}

// A catalogue face other than the default one, for a record that differs
// from the defaults everywhere.
std::string SomeOtherFace()
{
    for (int i = fontCatalogue.count - 1; i >= 0; i--)
        if (strcmp(fontCatalogue.entries[i].name, defaultFaceName) != 0)
            return fontCatalogue.entries[i].name;
    return "";
}

// The number edits, in the dialog's control table (whose ids the settings
// tests hold against a list of their own); the field each one shows.
const SettingsField *NumberField(int i)
{
    return FindSettingsField(dialogFields[i].offset);
}
struct ChoiceRow {
    int id;   // check box, or the first button of a radio pair
    Field field;
    const char *name;
};
const ChoiceRow checkBoxes[] = {
    {IDC_HORIZONTAL_LINES, &CalendarSettings::horizontalLines, "horizontalLines"},
    {IDC_VERTICAL_LINES, &CalendarSettings::verticalLines, "verticalLines"},
    {IDC_ITALIC, &CalendarSettings::italic, "italic"},
    {IDC_BOLD, &CalendarSettings::bold, "bold"},
};
const ChoiceRow radioPairs[] = {
    {IDC_PICTURE_ON_TOP, &CalendarSettings::layout, "layout"},
    {IDC_CENTRED, &CalendarSettings::numberPosition, "numberPosition"},
    {IDC_ENGLISH, &CalendarSettings::language, "language"},
};

void ExpectDialogShowsRecord(HWND dialog, const CalendarSettings &shown, const std::string &label)
{
    for (int i = 0; i < dialogFieldCount; i++)
        EXPECT_EQ(std::to_string(SettingsFieldGet(&shown, NumberField(i))),
                  ControlText(dialog, dialogFields[i].editId))
            << label << ": " << NumberField(i)->name;
    for (const ChoiceRow &c : checkBoxes)
        EXPECT_EQ(shown.*c.field != 0, IsButtonChecked(dialog, c.id)) << label << ": " << c.name;
    for (const ChoiceRow &r : radioPairs) {
        EXPECT_EQ(shown.*r.field == 0, IsButtonChecked(dialog, r.id)) << label << ": " << r.name;
        EXPECT_EQ(shown.*r.field == 1, IsButtonChecked(dialog, r.id + 1)) << label << ": " << r.name;
    }
}

TEST_F(SettingsDialog, OpensShowingTheRecord)
{
    std::string otherFace = SomeOtherFace();
    ASSERT_NE("", otherFace) << "no second TrueType face installed";
    struct Case {
        const char *label;
        CalendarSettings settings;
    } cases[2];
    cases[0].label = "defaults";
    cases[0].settings = record;
    cases[1].label = "every choice away from the defaults";
    CalendarSettings &s = cases[1].settings;
    s = record;
    s.year = 1999, s.month = 3, s.fontSize = 37, s.shadowOffset = 5, s.shadowBlur = 3;
    s.margin = 20, s.layout = 1, s.numberPosition = 1, s.language = 1;
    s.horizontalLines = 0, s.verticalLines = 1, s.italic = 0, s.bold = 1;
    strcpy(s.faceName, otherFace.c_str());

    for (const Case &c : cases) {
        record = c.settings;
        bool listed = false;
        for (int i = 0; i < fontCatalogue.count; i++)
            listed = listed || strcmp(fontCatalogue.entries[i].name, c.settings.faceName) == 0;
        INT_PTR result = RunSettingsDialog([&](HWND dialog) {
            ExpectDialogShowsRecord(dialog, c.settings, c.label);
            EXPECT_EQ(listed ? std::string(c.settings.faceName) : "(none)", ComboSelection(dialog))
                << c.label;
            EXPECT_TRUE(SameRecord(c.settings, record)) << c.label << ": opening changed the record";
            ClickButton(dialog, IDCANCEL);
        });
        EXPECT_EQ(0, result) << c.label;
    }
}

// Every edit stores what is typed at once, clamped into its range, while the
// edit keeps showing the typed text. Text that is no number stores the minimum.
TEST_F(SettingsDialog, TypedNumbersStoreClampedAtOnce)
{
    struct Case {
        int id;
        Field field;
        const char *typed;
        int stored;
    } cases[] = {
        {IDC_YEAR, &CalendarSettings::year, "3000", 2500},
        {IDC_YEAR, &CalendarSettings::year, "99", 100},
        {IDC_YEAR, &CalendarSettings::year, "2001", 2001},
        {IDC_YEAR, &CalendarSettings::year, "abc", 100},
        {IDC_YEAR, &CalendarSettings::year, "", 100},
        {IDC_MONTH, &CalendarSettings::month, "0", 1},
        {IDC_MONTH, &CalendarSettings::month, "13", 12},
        {IDC_MONTH, &CalendarSettings::month, "-3", 1},
        {IDC_MONTH, &CalendarSettings::month, "", 1},
        {IDC_MONTH, &CalendarSettings::month, "12abc", 12},
        {IDC_MONTH, &CalendarSettings::month, " 8", 8},
        {IDC_FONT_SIZE, &CalendarSettings::fontSize, "1", 2},
        {IDC_FONT_SIZE, &CalendarSettings::fontSize, "101", 100},
        {IDC_FONT_SIZE, &CalendarSettings::fontSize, "37", 37},
        {IDC_FONT_SIZE, &CalendarSettings::fontSize, "", 2},
        {IDC_MARGIN, &CalendarSettings::margin, "-5", 0},
        {IDC_MARGIN, &CalendarSettings::margin, "101", 100},
        {IDC_MARGIN, &CalendarSettings::margin, "33", 33},
        {IDC_SHADOW_OFFSET, &CalendarSettings::shadowOffset, "129", 128},
        {IDC_SHADOW_OFFSET, &CalendarSettings::shadowOffset, "50", 50},
        {IDC_SHADOW_OFFSET, &CalendarSettings::shadowOffset, "x1", 0},
        {IDC_SHADOW_BLUR, &CalendarSettings::shadowBlur, "11", 10},
        {IDC_SHADOW_BLUR, &CalendarSettings::shadowBlur, "3", 3},
        {IDC_SHADOW_BLUR, &CalendarSettings::shadowBlur, "-1", 0},
    };
    INT_PTR result = RunSettingsDialog([&](HWND dialog) {
        for (const Case &c : cases) {
            std::string label = std::to_string(c.id) + " typed \"" + c.typed + "\"";
            SetControlText(dialog, c.id, "");
            record.*c.field = -999;
            TypeChars(dialog, c.id, c.typed);
            if (!*c.typed)
                SetControlText(dialog, c.id, "");
            EXPECT_EQ(c.stored, record.*c.field) << label;
            EXPECT_EQ(c.typed, ControlText(dialog, c.id)) << label;
        }
        ClickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(0, result);
}

// Each intermediate text is stored, clamped, as it appears.
TEST_F(SettingsDialog, TypingDigitByDigitStoresEachStep)
{
    struct Case {
        int id;
        Field field;
        const char *chars;
        std::vector<int> stored;
    } cases[] = {
        {IDC_YEAR, &CalendarSettings::year, "2001", {100, 100, 200, 2001}},
        {IDC_MONTH, &CalendarSettings::month, "13", {1, 12}},
        {IDC_MARGIN, &CalendarSettings::margin, "150", {1, 15, 100}},
        {IDC_SHADOW_OFFSET, &CalendarSettings::shadowOffset, "77", {7, 77}},
    };
    RunSettingsDialog([&](HWND dialog) {
        for (const Case &c : cases) {
            SetControlText(dialog, c.id, "");
            for (size_t i = 0; c.chars[i]; i++) {
                char one[2] = {c.chars[i], 0};
                TypeChars(dialog, c.id, one);
                EXPECT_EQ(c.stored[i], record.*c.field)
                    << c.id << " after \"" << std::string(c.chars, i + 1) << "\"";
            }
        }
        ClickButton(dialog, IDCANCEL);
    });
}

// Opening the dialog fills the edits, and their change notifications store
// each number clamped; the edits show the numbers as they were.
TEST_F(SettingsDialog, OutOfRangeStoredNumbersAreClampedAtOpen)
{
    struct Case {
        const char *label;
        int values[6];   // in the order of the dialog's control table
        int stored[6];
    } cases[] = {
        {"below", {50, 0, 1, -1, -1, -3}, {100, 1, 2, 0, 0, 0}},
        {"above", {9999, 13, 500, 200, 11, 101}, {2500, 12, 100, 128, 10, 100}},
        {"bounds", {100, 12, 2, 128, 0, 100}, {100, 12, 2, 128, 0, 100}},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(6, dialogFieldCount);
        for (int i = 0; i < 6; i++)
            *SettingsFieldValue(&record, NumberField(i)) = c.values[i];
        RunSettingsDialog([&](HWND dialog) {
            for (int i = 0; i < 6; i++) {
                EXPECT_EQ(c.stored[i], SettingsFieldGet(&record, NumberField(i)))
                    << c.label << ": " << NumberField(i)->name;
                EXPECT_EQ(std::to_string(c.values[i]),
                          ControlText(dialog, dialogFields[i].editId))
                    << c.label << ": " << NumberField(i)->name;
            }
            ClickButton(dialog, IDCANCEL);
        });
    }
}

// An arrow step starts from the edit's text, stays within the range and
// rewrites the edit with the value it stored.
TEST_F(SettingsDialog, SpinnerStepsStayInRange)
{
    struct Case {
        const char *label;
        int bar, edit;
        Field field;
        const char *text;
        int code;
        int stored;
    } cases[] = {
        {"size up at the top", IDC_FONT_SIZE_SPIN, IDC_FONT_SIZE, &CalendarSettings::fontSize,
         "100", SB_LINEUP, 100},
        {"size up", IDC_FONT_SIZE_SPIN, IDC_FONT_SIZE, &CalendarSettings::fontSize, "24",
         SB_LINEUP, 25},
        {"size down", IDC_FONT_SIZE_SPIN, IDC_FONT_SIZE, &CalendarSettings::fontSize, "24",
         SB_LINEDOWN, 23},
        {"size down at the bottom", IDC_FONT_SIZE_SPIN, IDC_FONT_SIZE,
         &CalendarSettings::fontSize, "2", SB_LINEDOWN, 2},
        {"size up from no number", IDC_FONT_SIZE_SPIN, IDC_FONT_SIZE,
         &CalendarSettings::fontSize, "abc", SB_LINEUP, 3},
        {"blur down at the bottom", IDC_SHADOW_BLUR_SPIN, IDC_SHADOW_BLUR,
         &CalendarSettings::shadowBlur, "0", SB_LINEDOWN, 0},
        {"blur up at the top", IDC_SHADOW_BLUR_SPIN, IDC_SHADOW_BLUR,
         &CalendarSettings::shadowBlur, "10", SB_LINEUP, 10},
        {"blur up from empty", IDC_SHADOW_BLUR_SPIN, IDC_SHADOW_BLUR,
         &CalendarSettings::shadowBlur, "", SB_LINEUP, 1},
        {"offset typed 50, up", IDC_SHADOW_OFFSET_SPIN, IDC_SHADOW_OFFSET,
         &CalendarSettings::shadowOffset, "50", SB_LINEUP, 51},
        {"offset up at the top", IDC_SHADOW_OFFSET_SPIN, IDC_SHADOW_OFFSET,
         &CalendarSettings::shadowOffset, "128", SB_LINEUP, 128},
        {"offset beyond the top, end of scroll only", IDC_SHADOW_OFFSET_SPIN,
         IDC_SHADOW_OFFSET, &CalendarSettings::shadowOffset, "300", SB_ENDSCROLL, 128},
        {"margin down at the bottom", IDC_MARGIN_SPIN, IDC_MARGIN, &CalendarSettings::margin,
         "0", SB_LINEDOWN, 0},
        {"margin up", IDC_MARGIN_SPIN, IDC_MARGIN, &CalendarSettings::margin, "12", SB_LINEUP,
         13},
        {"margin far above, down", IDC_MARGIN_SPIN, IDC_MARGIN, &CalendarSettings::margin,
         "150", SB_LINEDOWN, 100},
        {"margin far below, up", IDC_MARGIN_SPIN, IDC_MARGIN, &CalendarSettings::margin,
         "-2147483648", SB_LINEUP, 0},
        {"margin at the integer limit, up", IDC_MARGIN_SPIN, IDC_MARGIN,
         &CalendarSettings::margin, "2147483647", SB_LINEUP, 100},
    };
    RunSettingsDialog([&](HWND dialog) {
        for (const Case &c : cases) {
            SetControlText(dialog, c.edit, c.text);
            ClickSpinner(dialog, c.bar, c.code);
            EXPECT_EQ(c.stored, record.*c.field) << c.label;
            EXPECT_EQ(std::to_string(c.stored), ControlText(dialog, c.edit)) << c.label;
        }
        ClickButton(dialog, IDCANCEL);
    });
}

// A step from text that is no number starts from the field as it stands.
TEST_F(SettingsDialog, StepFromTextThatIsNoNumberStartsFromTheField)
{
    RunSettingsDialog([&](HWND dialog) {
        const SettingsField *size = FindSettingsField(offsetof(CalendarSettings, fontSize));
        SetControlText(dialog, IDC_FONT_SIZE, "big");
        int field = 40;
        StepEditInt(dialog, IDC_FONT_SIZE, &field, size->maximum, size->minimum, SB_LINEUP);
        EXPECT_EQ(41, field);
        EXPECT_EQ("41", ControlText(dialog, IDC_FONT_SIZE));
        field = 40;
        SetControlText(dialog, IDC_FONT_SIZE, "");
        StepEditInt(dialog, IDC_FONT_SIZE, &field, size->maximum, size->minimum, SB_LINEDOWN);
        EXPECT_EQ(39, field);
        ClickButton(dialog, IDCANCEL);
    });
}

// Waits until the edit shows `text`; false if it does not within a few seconds.
bool WaitForText(HWND dialog, int id, const std::string &text)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(10))
        if (ControlText(dialog, id) == text)
            return true;
    return false;
}

// The arrows of a real scroll bar: pressing the upper arrow steps up, the
// lower one down, and the end of the scroll that follows changes nothing.
TEST_F(SettingsDialog, ClickingTheArrowsSteps)
{
    RunSettingsDialog([&](HWND dialog) {
        HWND bar = GetDlgItem(dialog, IDC_MARGIN_SPIN);
        HWND marker = GetDlgItem(dialog, IDC_YEAR);
        SetControlText(dialog, IDC_YEAR, "");
        RECT client;
        GetClientRect(bar, &client);
        struct {
            int y;
            int stored;
        } clicks[] = {{1, 13}, {1, 14}, {client.bottom - 2, 13}};
        std::string typed;
        for (auto &click : clicks) {
            // Press and release in one queue: the bar tracks the press in a
            // loop of its own, which takes the release from the same queue.
            // A key posted behind them shows when the queue has been worked
            // through, the end of the scroll included.
            LPARAM at = MAKELPARAM(client.right / 2, click.y);
            PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageA(bar, WM_LBUTTONUP, 0, at);
            PostMessageA(marker, WM_CHAR, '1', 1);
            typed += '1';
            EXPECT_TRUE(WaitForText(dialog, IDC_YEAR, typed)) << "click at y " << click.y;
            EXPECT_EQ(click.stored, record.margin) << "click at y " << click.y;
            EXPECT_EQ(std::to_string(click.stored), ControlText(dialog, IDC_MARGIN));
        }
        ClickButton(dialog, IDCANCEL);
    });
}

// Each click flips the field and the mark together; a stored value other
// than 0 shows as checked and its first click makes it 0.
TEST_F(SettingsDialog, CheckBoxesToggle)
{
    for (int start : {0, 1, 2}) {
        for (const ChoiceRow &c : checkBoxes)
            record.*c.field = start;
        RunSettingsDialog([&](HWND dialog) {
            for (const ChoiceRow &c : checkBoxes) {
                std::string label = std::string(c.name) + " from " + std::to_string(start);
                EXPECT_EQ(start != 0, IsButtonChecked(dialog, c.id)) << label;
                ClickButton(dialog, c.id);
                EXPECT_EQ(start == 0 ? 1 : 0, record.*c.field) << label << ", one click";
                EXPECT_EQ(start == 0, IsButtonChecked(dialog, c.id)) << label << ", one click";
                ClickButton(dialog, c.id);
                EXPECT_EQ(start == 0 ? 0 : 1, record.*c.field) << label << ", two clicks";
                EXPECT_EQ(start != 0, IsButtonChecked(dialog, c.id)) << label << ", two clicks";
            }
            ClickButton(dialog, IDCANCEL);
        });
    }
}

TEST_F(SettingsDialog, RadioPairsStoreTheirChoice)
{
    RunSettingsDialog([&](HWND dialog) {
        for (const ChoiceRow &r : radioPairs) {
            ClickButton(dialog, r.id + 1);
            EXPECT_EQ(1, record.*r.field) << r.name;
            EXPECT_FALSE(IsButtonChecked(dialog, r.id)) << r.name;
            EXPECT_TRUE(IsButtonChecked(dialog, r.id + 1)) << r.name;
            ClickButton(dialog, r.id);
            EXPECT_EQ(0, record.*r.field) << r.name;
            EXPECT_TRUE(IsButtonChecked(dialog, r.id)) << r.name;
            EXPECT_FALSE(IsButtonChecked(dialog, r.id + 1)) << r.name;
        }
        ClickButton(dialog, IDCANCEL);
    });
}

// Moving through the list with the keyboard stores each face at once (the
// catalogue lists a face once per character set, so the ends differ).
TEST_F(SettingsDialog, ChoosingAFaceStoresIt)
{
    ASSERT_GE(fontCatalogue.count, 2) << "needs two TrueType faces";
    std::string chosen[2];
    INT_PTR result = RunSettingsDialog([&](HWND dialog) {
        HWND combo = GetDlgItem(dialog, IDC_FACE);
        EXPECT_EQ(fontCatalogue.count, (int)SendMessageA(combo, CB_GETCOUNT, 0, 0));
        const int keys[2] = {VK_END, VK_HOME};
        for (int i = 0; i < 2; i++) {
            SendMessageA(combo, WM_KEYDOWN, keys[i], 0);
            chosen[i] = ComboSelection(dialog);
            EXPECT_STREQ(chosen[i].c_str(), record.faceName) << "key " << keys[i];
        }
        ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(1, result);
    EXPECT_NE(chosen[0], chosen[1]);
    EXPECT_STREQ(chosen[1].c_str(), record.faceName);
}

// The list is the catalogue sorted; the stored face selects its last equal
// item, and a face the list lacks selects nothing and stays as it was, also
// when the combo box reports a change.
TEST_F(SettingsDialog, FaceListSelectsTheStoredFace)
{
    struct Case {
        const char *label;
        std::vector<const char *> names;
        const char *face;
        std::vector<const char *> sorted;
        int selected;
    } cases[] = {
        {"listed twice", {"Beta", "Alpha", "Beta", "Gamma"}, "Beta",
         {"Alpha", "Beta", "Beta", "Gamma"}, 2},
        {"listed once", {"Gamma", "Alpha", "Beta"}, "Gamma", {"Alpha", "Beta", "Gamma"}, 2},
        {"not listed", {"Alpha", "Beta"}, "Delta", {"Alpha", "Beta"}, -1},
        {"listed in another case", {"alpha"}, "ALPHA", {"alpha"}, -1},
        {"a longer name listed", {"Alphabet"}, "Alpha", {"Alphabet"}, -1},
        {"empty catalogue", {}, "Alpha", {}, -1},
    };
    for (const Case &c : cases) {
        UseCatalogue(c.names);
        memset(record.faceName, 0xCC, sizeof record.faceName);
        strcpy(record.faceName, c.face);
        CalendarSettings before = record;
        RunSettingsDialog([&](HWND dialog) {
            HWND combo = GetDlgItem(dialog, IDC_FACE);
            ASSERT_EQ((int)c.sorted.size(), (int)SendMessageA(combo, CB_GETCOUNT, 0, 0))
                << c.label;
            for (size_t i = 0; i < c.sorted.size(); i++) {
                char text[256] = "";
                SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)text);
                EXPECT_STREQ(c.sorted[i], text) << c.label << ": item " << i;
            }
            EXPECT_EQ(c.selected, (int)SendMessageA(combo, CB_GETCURSEL, 0, 0)) << c.label;
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_FACE, CBN_SELCHANGE), (LPARAM)combo);
            EXPECT_EQ(0, memcmp(before.faceName, record.faceName, sizeof record.faceName))
                << c.label << ": the face changed";
            ClickButton(dialog, IDOK);
        });
    }
}

// Choosing a shorter face writes it with its terminator and nothing after.
TEST_F(SettingsDialog, ChosenFaceKeepsTheBytesAfterIt)
{
    UseCatalogue({"Gamma", "Beta"});
    memset(record.faceName, 0xCC, sizeof record.faceName);
    strcpy(record.faceName, "Gamma");
    RunSettingsDialog([&](HWND dialog) {
        HWND combo = GetDlgItem(dialog, IDC_FACE);
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_FACE, CBN_SELCHANGE), (LPARAM)combo);
        ClickButton(dialog, IDOK);
    });
    EXPECT_STREQ("Beta", record.faceName);
    EXPECT_EQ(0, record.faceName[5]) << "Gamma's terminator";
    for (size_t i = 6; i < sizeof record.faceName; i++)
        ASSERT_EQ((char)0xCC, record.faceName[i]) << "byte " << i;
}

}  // namespace
