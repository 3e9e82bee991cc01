// The picker's two colour forms: red, green, blue (0-255 each) and hue
// (degrees), saturation and value (0-255). Pure integer arithmetic; every
// quotient truncates toward zero, also with a negative numerator, and that
// truncation decides results at the sector edges. The two conversions are
// not exact inverses: pure green gives hue 119, which comes back as (7, 255, 0).
#pragma once

void RgbToHsv(int red, int green, int blue, int *hue, int *saturation, int *value);
void HsvToRgb(int hue, int saturation, int value, int *red, int *green, int *blue);
