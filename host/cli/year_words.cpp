// YEAR, --from and the photos of `year`; see year_words.h.
#include "host/cli/year_words.h"
#include "host/base/console_text.h"
#include "settings/settings_fields.h"
#include "settings/settings_record.h"
#include <wchar.h>
#include <wctype.h>

int ParseFromMonth(const wchar_t *text, int *year, int *month)
{
    const SettingsField *field = FindSettingsField(offsetof(CalendarSettings, year));
    wchar_t *end = NULL;
    long y = wcstol(text, &end, 10);
    if (end == text || *end != L'-' || !iswdigit(end[1]))
        return 0;
    long m = wcstol(end + 1, &end, 10);
    if (*end || wcslen(text) != 7 || m < 1 || m > 12 || y < field->minimum || y > field->maximum)
        return 0;
    // The last page's year must be one the settings allow too.
    if (y + (m > 1) > field->maximum)
        return -1;
    *year = (int)y;
    *month = (int)m;
    return 1;
}

int ParseYearWord(const wchar_t *text, int *year)
{
    const SettingsField *field = FindSettingsField(offsetof(CalendarSettings, year));
    wchar_t *end = NULL;
    long value = wcstol(text, &end, 10);
    if (!*text || *end || value < field->minimum || value > field->maximum)
        return 0;
    *year = (int)value;
    return 1;
}

int ReadYearStart(const HostArguments *arguments, int *year, int *firstMonth, char *message,
                  int size, const wchar_t **word)
{
    *firstMonth = 1;
    *word = NULL;
    int from = arguments->from ? ParseFromMonth(arguments->from, year, firstMonth) : 1;
    if (from < 0) {
        const SettingsField *field = FindSettingsField(offsetof(CalendarSettings, year));
        return FormatText(message, size,
                          "--from %ls would run past %d: its twelve pages end in %d (the latest "
                          "--from is %d-01)",
                          arguments->from, field->maximum, field->maximum + 1, field->maximum), 0;
    }
    if (!from) {
        *word = arguments->from;
        return FormatText(message, size, "--from takes YYYY-MM, a year from 100 to 2500 and a "
                                         "month 01 to 12"), 0;
    }
    if (!arguments->from && !ParseYearWord(arguments->positional[0], year)) {
        *word = arguments->positional[0];
        return FormatText(message, size, "the year must be a number from 100 to 2500"), 0;
    }
    return 1;
}

// A word of digits only: what a YEAR looks like, whatever its range.
static int LooksLikeYear(const wchar_t *word)
{
    for (const wchar_t *c = word; *c; c++)
        if (*c < L'0' || *c > L'9')
            return 0;
    return *word != 0;
}

// One photo for every month or twelve, after YEAR or with --from (never
// both); any other count is told by number, as is a YEAR beside --from.
// The cover's words need the cover.
int CheckYearWords(const HostArguments *arguments, int words, char *message, int size)
{
    // A plan names the year, its photos and its cover itself.
    if (arguments->plan && (words || arguments->from || arguments->cover || arguments->coverText))
        return FormatText(message, size, "--plan names the year, the photos and the cover: give "
                                         "no YEAR, PHOTO, --from, --cover or --cover-text with "
                                         "it"), 0;
    if (arguments->plan)
        return 1;
    // YEAR is wanted without --from and --plan, as the command's first word.
    if (!arguments->from && !words)
        return FormatText(message, size, "an argument is missing"), 0;
    if (arguments->coverText && !arguments->cover)
        return FormatText(message, size, "--cover-text letters the cover: give --cover PHOTO "
                                         "too"), 0;
    if (arguments->from && words > 0 && LooksLikeYear(arguments->positional[0]))
        return FormatText(message, size, "--from replaces YEAR: leave out %ls or --from %ls",
                          arguments->positional[0], arguments->from), 0;
    int photos = arguments->from ? words : words - 1;
    if (photos < 0 || photos == 1 || photos == 12)
        return 1;
    if (photos == 0)
        return FormatText(message, size, "give one photo for every month or twelve, one per "
                                         "month (none given)"), 0;
    return FormatText(message, size, "give one photo for every month or twelve, one per month "
                                     "(%d given)", photos), 0;
}

// A plan is made from a year and none, one or twelve photos; the year is
// named once.
int CheckPlanWords(const HostArguments *arguments, int words, char *message, int size)
{
    int photos = words - 1;
    if (photos > 0 && photos != 1 && photos != 12)
        return FormatText(message, size, "give one photo for every month or twelve, one per "
                                         "month (%d given)", photos), 0;
    for (int i = 0; i < arguments->page.changeCount; i++)
        if (arguments->from && arguments->page.changes[i].offset == offsetof(CalendarSettings, year))
            return FormatText(message, size, "give --year or --from, not both"), 0;
    return 1;
}
