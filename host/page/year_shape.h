// One shape for a year's pages: with a paper and no orientation chosen,
// every page (and the cover) takes the orientation of most of the year's
// photos, so that the pages hang and bind alike.
#pragma once

// PaperPortrait or PaperLandscape for photos of widths x heights (count of
// them): landscape when more are wider than tall than not (a tie and a
// square photo count for portrait); always portrait for the wall page,
// whose photo fills the upper half. *landscapes gets how many photos are
// landscape.
int YearOrientation(const int *widths, const int *heights, int count, int wallPage,
                    int *landscapes);
// "orientation: portrait (8 of 12 photos)", "orientation: portrait (the
// wall page)" for the run's output.
void YearOrientationLine(int orientation, int landscapes, int count, int wallPage, char *text,
                         int size);
