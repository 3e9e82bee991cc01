// A test's own settings folder for the runs of kvhost: made fresh before a
// test, filled with the record the test chose, removed after it, so that no
// run reads or writes the real user's kv_calen.dat and no test sees
// another's.
#pragma once
#include <string>
#include "settings/settings_record.h"

// kv_calen.dat of the record in folder (with its backslash), the folder
// made when it is missing. true once all the record's bytes are written.
bool WriteSettingsFolder(const std::string &folder, const CalendarSettings &record);
// A fresh temporary root named after tag, and user\ in it holding the
// record as kv_calen.dat; both paths end in a backslash. true once the
// record is written; RemoveFolder(root) takes everything away again.
bool MakeSettingsFolder(const char *tag, const CalendarSettings &record, std::string *root, std::string *user);
