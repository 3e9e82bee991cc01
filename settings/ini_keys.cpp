// The table of kv_calen.ini's keys; see ini_keys.h.
#include "settings/ini_keys.h"
#include "settings/calendar_extras.h"
#include <string.h>

#define KEY(field) offsetof(CalendarExtras, field)

static const char colourRefusal[] = "give R,G,B, each 0\u2013255";
static const char flagRefusal[] = "give 0 or 1";

const IniKey iniKeys[] = {
    {"FirstDay", IniInteger, KEY(firstDay), 0, 6, 0, "not a number 0\u20136"},
    {"Holidays", IniText, KEY(holidaySources), 0, 0, 0, ""},
    {"HolidayColour", IniColour, KEY(holidayInk), 0, 0, 0xFF0000, colourRefusal},
    {"SaturdayColour", IniColour, KEY(saturdayInk), 0, 0, 0x000000, colourRefusal},
    {"SundayColour", IniColour, KEY(sundayInk), 0, 0, 0xFF0000, colourRefusal},
    {"TitleYear", IniInteger, KEY(titleYear), 0, 1, 0, flagRefusal},
    {"AutoSize", IniInteger, KEY(autoSize), 0, 1, 0, flagRefusal},
    {"Locale", IniText, KEY(locale), 0, 0, 0, ""},
    {"Notes", IniText, KEY(notes), 0, 0, 0, ""},
    {"NoteColour", IniColour, KEY(noteInk), 0, 0, -1, colourRefusal},
    {"HolidayNames", IniInteger, KEY(holidayNames), 0, 1, 0, flagRefusal},
    {"WeekNumbers", IniInteger, KEY(weekNumbers), 0, 1, 0, flagRefusal},
    {"PhotoArea", IniInteger, KEY(photoArea), 0, 1, 0, "give Quarter or TopHalf"},
    // Written by the test host for a page on paper or at a given dpi.
    {"Dpi", IniInteger, KEY(dpi), 0, 1200, 0, "not a number 0\u20131200"},
    {"MiniMonths", IniInteger, KEY(miniMonths), 0, 1, 0, flagRefusal},
    {"Caption", IniText, KEY(caption), 0, 0, 0, ""},
    {"TitleColour", IniColour, KEY(titleInk), 0, 0, 0x0000FF, colourRefusal},
    {"Focus", IniText, KEY(focus), 0, 0, 0,
     "give centre, top, bottom, left, right, X%,Y% (whole percents) or auto"},
    {"Margin", IniInteger, KEY(margin), -1, 10000, -1, "not a number of pixels \u22121\u201310000"},
};
const int iniKeyCount = sizeof iniKeys / sizeof iniKeys[0];

#undef KEY

// Integer keys whose values are also spelt as words.
struct IniWord {
    const char *key, *word;
    int value;
};
static const IniWord iniWords[] = {
    {"PhotoArea", "Quarter", PhotoQuarter},
    {"PhotoArea", "TopHalf", PhotoTopHalf},
};

static char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? (char)(c - ('a' - 'A')) : c;
}

static int SameNameAnyCase(const char *a, const char *b)
{
    for (; *a && UpperAscii(*a) == UpperAscii(*b); a++, b++)
        ;
    return *a == 0 && *b == 0;
}

int FindIniWord(const IniKey *key, const char *word, int *value)
{
    for (const IniWord &w : iniWords)
        if (key && word && strcmp(key->name, w.key) == 0 && SameNameAnyCase(word, w.word)) {
            *value = w.value;
            return 1;
        }
    return 0;
}

const IniKey *FindIniKey(const char *name)
{
    for (int i = 0; name && i < iniKeyCount; i++)
        if (SameNameAnyCase(name, iniKeys[i].name))
            return &iniKeys[i];
    return 0;
}
