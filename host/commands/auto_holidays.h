// `--holidays auto`, and the default when --locale is given without
// --holidays: the public holidays of the locale's country. Japan's are
// built into the plug-in; any other country's list comes from
// scripts/holidays, a node script, which scripts/kvhost (the Linux wrapper)
// runs for the years the command paints before kvhost starts, handing the
// list's path over in KVHOST_AUTO_HOLIDAYS (or the list maker's refusal in
// KVHOST_AUTO_HOLIDAYS_FAILED). kvhost.exe on its own says where such a
// list comes from and paints without one.
#pragma once
#include "host/cli/command_line.h"
#include "host/base/paths.h"

// What `auto` stands for in one run, and the line that says so.
struct AutoHolidays {
    int wanted;                      // 1: the run's holidays include auto
    char locale[96];                 // whose country
    char country[8];                 // ISO 3166 code, "PL"; "" when the locale has none
    char language[16];               // the locale's language part, "pl"
    wchar_t list[HostPathSize];      // "jp", a list file's path, or "" for none
    char line[512];                  // "Poland (date-holidays, Polish names)"
};

// Whether page's holidays take auto: an "auto" among --holidays, or
// --locale without --holidays where the user's kv_calen.ini names no
// Holidays either.
int WantsAutoHolidays(const PageChoices *page, const char *userDirectory);

// Works out `auto` for page: the locale of --locale, else of the user's
// kv_calen.ini, else the user's own; its country; and the list.
void ResolveAutoHolidays(const PageChoices *page, const char *userDirectory, AutoHolidays *out);

// The hidden --holiday-plan: for a command line that takes auto for a
// country whose list scripts/holidays makes, prints "CC ll YEAR..." (the
// country, the names' language, every year the command paints); nothing
// otherwise. For scripts/kvhost.
void PrintHolidayPlan(const HostArguments *arguments, unsigned commandBit);
