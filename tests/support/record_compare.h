// Settings records compared field by field: a failure names every field
// that differs with the value found and the value expected, instead of a
// bare "false" or two dumps of 332 bytes.
#pragma once
#include "settings/settings.h"
#include <gtest/gtest.h>
#include <string>

// want and got equal in every byte (the face name's 256 included).
::testing::AssertionResult SameRecord(const CalendarSettings &want, const CalendarSettings &got);
// The file holds exactly the 332 bytes of want.
::testing::AssertionResult FileHoldsRecord(const std::string &path, const CalendarSettings &want);
