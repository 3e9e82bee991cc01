// Defaults of the calendar's optional extensions, each key's from the ini
// key table: Sunday first, no holidays, holidays and Sundays in the Sunday
// red, Saturdays like the other weekdays (black), the title without its
// year, the stored sizes. The month's holidays are none until the caller
// works them out.
#include "settings/calendar_extras.h"
#include "settings/ini_keys.h"
#include <string.h>

static void SetKeyDefault(const IniKey *key, CalendarExtras *extras)
{
    char *field = (char *)extras + key->offset;
    switch (key->kind) {
    case IniInteger:
        *(int *)field = key->defaultValue;
        break;
    case IniColour: {
        InkColour *ink = (InkColour *)field;
        if (key->defaultValue < 0) {
            ink->red = ink->green = ink->blue = -1;  // no ink of its own
            break;
        }
        ink->red = (key->defaultValue >> 16) & 0xFF;
        ink->green = (key->defaultValue >> 8) & 0xFF;
        ink->blue = key->defaultValue & 0xFF;
        break;
    }
    case IniText:
        field[0] = 0;
        break;
    }
}

void SetDefaultExtras(CalendarExtras *extras)
{
    memset(extras, 0, sizeof *extras);
    for (int i = 0; i < iniKeyCount; i++)
        SetKeyDefault(&iniKeys[i], extras);
}
