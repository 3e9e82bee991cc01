// The sizes AutoSize gives the lettering, for pages from a thumbnail to a
// 24 MP photo and beyond: the margin from the shorter side, a font never
// above the height rule that fits every text, the shadow from the font, and
// that nothing else of the record moves.
#include "calendar/auto_size.h"
#include "calendar/page_parts.h"
#include "settings/settings.h"
#include <gtest/gtest.h>
#include <string.h>

class AutoSize : public testing::Test {
protected:
    void SetUp() override { EnumerateFonts(NULL); }
    void TearDown() override { FreeFontCatalogue(); }
};

TEST_F(AutoSize, SizesFromThePage)
{
    struct Case {
        const char *label;
        int width, height, storedShadow;
        int margin, heightRule;  // the font is at most heightRule
        int fitsTheRule;         // 1: a landscape page where the rule itself fits
    } cases[] = {
        {"VGA", 640, 480, 1, 9, 24, 1},
        {"12 MP, 3000 high", 4000, 3000, 5, 60, 150, 1},
        {"no shadow stays none", 4000, 3000, 0, 60, 150, 1},
        {"24 MP portrait: the width bounds", 4000, 6000, 1, 80, 300, 0},
        {"1 : 3 portrait", 1000, 3000, 1, 20, 150, 0},
        {"below the font minimum", 40, 30, 1, 0, 2, 1},
        {"one row", 7, 1, 3, 0, 2, 1},
    };
    for (const Case &c : cases) {
        CalendarSettings record;
        SetDefaultSettings(&record);
        record.shadowOffset = c.storedShadow;
        CalendarSettings before = record;
        FitLettering(&fontCatalogue, &record, NULL, c.width, c.height);
        EXPECT_EQ(c.margin, record.margin) << c.label;
        EXPECT_LE(record.fontSize, c.heightRule) << c.label;
        EXPECT_GE(record.fontSize, 2) << c.label;
        if (c.fitsTheRule)
            EXPECT_EQ(c.heightRule, record.fontSize) << c.label;
        else
            EXPECT_LT(record.fontSize, c.heightRule) << c.label;
        int shadow = record.fontSize / 24 < 1 ? 1 : record.fontSize / 24;
        EXPECT_EQ(c.storedShadow ? shadow : 0, record.shadowOffset) << c.label;
        record.fontSize = before.fontSize;
        record.margin = before.margin;
        record.shadowOffset = before.shadowOffset;
        EXPECT_EQ(0, memcmp(&before, &record, sizeof record)) << c.label << ": another field moved";
    }
}

// The size found is the largest that fits: one pixel more does not.
TEST_F(AutoSize, OnePixelMoreNoLongerFits)
{
    struct Case {
        const char *label;
        int width, height, layout, language;
    } cases[] = {
        {"9 : 16 phone portrait", 1080, 1920, 0, 0},
        {"1 : 3, kanji", 600, 1800, 0, 1},
        {"semi-transparent 1 : 2", 500, 1000, 1, 0},
    };
    HDC dc = CreateCompatibleDC(NULL);
    ASSERT_TRUE(dc != NULL);
    for (const Case &c : cases) {
        CalendarSettings record;
        SetDefaultSettings(&record);
        record.layout = c.layout;
        record.language = c.language;
        record.month = 9;
        FitLettering(&fontCatalogue, &record, NULL, c.width, c.height);
        PageGeometry g;
        WorkOutPageGeometry(c.width, c.height, PageKindOf(&record, NULL), record.margin, &g);
        EXPECT_EQ(1, LetteringFits(&fontCatalogue, dc, &record, NULL, &g)) << c.label;
        CalendarSettings larger = record;
        larger.fontSize++;
        larger.shadowOffset = larger.fontSize / 24 < 1 ? 1 : larger.fontSize / 24;
        EXPECT_EQ(0, LetteringFits(&fontCatalogue, dc, &larger, NULL, &g)) << c.label;
    }
    DeleteDC(dc);
}
