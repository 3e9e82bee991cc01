// Picture files and command lines for the tests that drive kvhost.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "tests/support/host_cli.h"  // FileState
#include "tests/support/support.h"   // Wide

// The built-in sample picture at the given size, written as PNG or BMP.
bool WriteSamplePhoto(const std::string &path, int width, int height);
// What a whole 2027 year may change in its folder pages (with its trailing
// backslash): the folder itself, its list and its twelve pages.
std::vector<std::string> YearPageFiles(const std::string &pages, const char *extension = "png");
// A BMP photo of noise at path: no lossless compression makes it much
// smaller than its pixels, so it fills a small volume as its size says.
bool WriteNoisePhoto(const std::string &path, int width, int height);
// The sample picture with its blue shifted by tint, so that photos of
// different tints are never alike, written in that picture format.
bool WriteTintedPhoto(const std::string &path, int width, int height, int format, int tint);
// Decoded pixels of a picture file (header and rows), empty if unreadable.
std::vector<BYTE> PicturePixels(const std::string &path);
// A path as one command-line argument: quoted, and without a trailing
// backslash, which would escape the closing quote.
std::string QuotedArgument(std::string path);
// The host program's command line start: its quoted path and a space.
std::string HostCommand();

// What differs between two states in names and bytes, write times aside,
// leaving out the files whose path ends in besides (when not empty).
std::string ContentChanges(const std::vector<FileState> &before, const std::vector<FileState> &after,
                           const std::string &besides = "");
// Everything under folder (with its backslash) made again as the state
// holds it: the same folders, names, bytes and write times.
void RestoreState(const std::vector<FileState> &state, const std::string &folder);
// Each file (a Windows path and its text) written by a Unix shell, where
// the file calls' own lookup cannot make a name beside another spelling of
// it. true once the shell has made them all.
bool MakeUnixFiles(const std::vector<std::pair<std::string, std::string>> &files);
// The year's list in folder (with its backslash) names each of the twelve
// pages of 2027 as the page is now.
bool ListHoldsYear(const std::string &folder);
