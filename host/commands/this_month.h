// A new user's first page: without kv_calen.dat in the settings folder the
// plug-in would paint its default month (July 2000), so `apply` and
// `settings` take the current local year and month instead, for the parts
// of the date the command line leaves open. A stored record is used as it
// is.
#pragma once
#include "host/page/page_choices.h"

// Writes today's year and month into page's record changes, each only
// where --year or --month did not choose it, when userDirectory holds no
// kv_calen.dat, and marks them in page->todayFilled. Answers 1 when it did.
int ChooseThisMonth(const char *userDirectory, PageChoices *page);
