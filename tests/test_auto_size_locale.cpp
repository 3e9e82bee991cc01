// AutoSize with a Locale sizes the lettering for the names the page shows:
// the locale's weekday names and title, measured as the wide text the
// lettering draws. On narrow pages whose locale names are longer than the
// design's, every name then lies inside its header cell at the size chosen
// (shadow included, centred as stamped), the size is never above the one
// without the locale, and below it where a name would not have fitted.
#include "calendar/auto_size.h"
#include "dates/locale_names.h"
#include "calendar/page_parts.h"
#include "settings/settings.h"
#include "text/wide_text.h"
#include <gtest/gtest.h>
#include <string.h>

class AutoSizeLocale : public testing::Test {
protected:
    void SetUp() override { EnumerateFonts(NULL); }
    void TearDown() override { FreeFontCatalogue(); }
};

// The width a locale name takes at the record's size, its shadow included;
// -1 when it cannot be measured.
static int NameWidth(const CalendarSettings *record, const wchar_t *name, int length)
{
    HDC dc = CreateCompatibleDC(NULL);
    SIZE extent = {};
    int measured = MeasureWideText(&fontCatalogue, dc, record->fontSize, record->bold,
                                   record->italic, name, length, record->faceName, &extent);
    DeleteDC(dc);
    return measured ? extent.cx + record->shadowOffset : -1;
}

TEST_F(AutoSizeLocale, LongNamesAreFittedToTheirCells)
{
    struct Case {
        const char *label, *locale, *face;
        int width, height, layout, bold, smaller;  // smaller: 1 if the locale must cost size
    } cases[] = {
        {"ar-SA, narrow portrait", "ar-SA", "DejaVu Sans", 300, 900, 1, 0, 1},
        {"fr-FR, narrow portrait, bold", "fr-FR", "DejaVu Serif", 260, 800, 0, 1, 1},
        {"pl-PL, tall strip", "pl-PL", NULL, 200, 1400, 1, 0, 0},
        {"fr-FR, landscape", "fr-FR", NULL, 640, 480, 0, 0, 0},
    };
    for (const Case &c : cases) {
        CalendarSettings plain;
        SetDefaultSettings(&plain);
        plain.layout = c.layout;
        plain.bold = c.bold;
        if (c.face)
            strcpy(plain.faceName, c.face);
        CalendarSettings localised = plain;
        CalendarExtras extras;
        SetDefaultExtras(&extras);
        FitLettering(&fontCatalogue, &plain, &extras, c.width, c.height);
        strcpy(extras.locale, c.locale);
        ASSERT_TRUE(LocaleIsKnown(c.locale)) << c.label;
        FitLettering(&fontCatalogue, &localised, &extras, c.width, c.height);

        EXPECT_LE(localised.fontSize, plain.fontSize) << c.label;
        if (c.smaller) {
            EXPECT_LT(localised.fontSize, plain.fontSize) << c.label;
        }
        PageGeometry g;
        WorkOutPageGeometry(c.width, c.height, PageKindOf(&localised, &extras), localised.margin,
                            &g);
        for (int weekday = 0; weekday < 7; weekday++) {
            wchar_t name[80];
            int length = LocaleWeekdayName(c.locale, weekday, name, 80);
            ASSERT_GT(length, 0) << c.label;
            int width = NameWidth(&localised, name, length);
            EXPECT_GE(width, 0) << c.label << ", weekday " << weekday;
            // Centred in the cell, the raster and its shadow end before the
            // next column's line.
            int offset = (g.cellWidth - (width - localised.shadowOffset)) / 2;
            EXPECT_GE(offset, 0) << c.label << ", weekday " << weekday;
            EXPECT_LE(offset + width, g.cellWidth - 1) << c.label << ", weekday " << weekday;
        }
    }
}

// Without a Locale, or with one the system does not know, AutoSize sizes
// for the design's names as it always has.
TEST_F(AutoSizeLocale, NoOrAnUnknownLocaleSizesAsBefore)
{
    const char *locales[] = {"", "xx-NOWHERE"};
    for (const char *locale : locales) {
        CalendarSettings want, got;
        SetDefaultSettings(&want);
        got = want;
        FitLettering(&fontCatalogue, &want, NULL, 300, 900);
        CalendarExtras extras;
        SetDefaultExtras(&extras);
        strcpy(extras.locale, locale);
        FitLettering(&fontCatalogue, &got, &extras, 300, 900);
        EXPECT_EQ(want.fontSize, got.fontSize) << "\"" << locale << "\"";
        EXPECT_EQ(want.margin, got.margin) << "\"" << locale << "\"";
        EXPECT_EQ(want.shadowOffset, got.shadowOffset) << "\"" << locale << "\"";
    }
}
