// The font files that painted pages are lettered from, each with the Debian
// package that brings it. A weight or slant whose own file is missing is
// made up by Wine (a synthesised slant or emboldening), which changes every
// pixel of its texts: a page test checks its faces first and names the
// package to install instead of reporting a hash that cannot match.
#pragma once
#include <string>

// Empty when the file of face (null: the default lettering face) in that
// weight and slant is installed, together with the Japanese face that the
// default lettering and every kanji come from; otherwise one line per
// missing file: "PACKAGE is not installed (FILE missing); scripts/setup
// installs it". A face this list does not know answers that it is unknown.
std::string MissingFontFiles(const char *face, int bold, int italic);
