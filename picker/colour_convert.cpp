// RGB <-> HSV on the picker's integer scales. Inside, hue runs on a sector
// scale of 0-255 whose six sectors meet at 43, 85, 128, 170 and 213 (yellow,
// green, cyan, blue, magenta; red at 0 and 255); degrees convert to and from
// it by the factor 359/255, truncating. Both directions are table-driven.
#include "picker/colour_convert.h"
#include <limits.h>

// One RgbToHsv case: which channel is largest and which smallest, where the
// sector starts and its step (43 rising; 42 where the hue numerator is
// negative, so the truncation counts down from the sector's upper bound).
struct ChannelOrder {
    int largest, smallest;
    int base, step;
};

// Indexed by the case code: +4 if green < blue, +1 if blue < red, +2 if
// red < green. Code 0 is a grey and handled apart; code 7 cannot occur.
static const ChannelOrder channelOrders[7] = {
    {0, 0, 0, 0},      // 0: red = green = blue
    {0, 2, 0, 43},     // 1: red >= green >= blue, red > blue
    {1, 0, 85, 43},    // 2: green > red, green >= blue >= red
    {1, 2, 85, 42},    // 3: blue < red < green
    {2, 1, 170, 43},   // 4: blue > green, blue >= red >= green
    {0, 1, 255, 42},   // 5: green < blue < red
    {2, 0, 170, 42},   // 6: red < green < blue
};

void RgbToHsv(int red, int green, int blue, int *hue, int *saturation, int *value)
{
    int code = (green < blue ? 4 : 0) + (blue < red ? 1 : 0) + (red < green ? 2 : 0);
    if (code == 0) {
        *hue = 0;
        *saturation = 0;
        *value = red;
        return;
    }
    const int channel[3] = {red, green, blue};
    const ChannelOrder *order = &channelOrders[code];
    int top = channel[order->largest];
    int spread = top - channel[order->smallest];
    // The two channels after the largest, cyclically: green - blue for a
    // red maximum, blue - red for green, red - green for blue.
    int lean = channel[(order->largest + 1) % 3] - channel[(order->largest + 2) % 3];
    int sector = order->base + order->step * lean / spread;
    *hue = sector * 359 / 255;
    *saturation = 255 * spread / top;
    *value = top;
}

// One HsvToRgb sector: it holds the sector positions below `limit`; each
// channel is the value (V), the smallest level m (M) or the ramp (R) that
// rises from `base` (steps of 43) or falls toward it (steps of 42).
enum { V, M, R };
struct HueSector {
    int limit;
    int rising;
    int base;
    int role[3];
};

static const HueSector hueSectors[6] = {
    {44, 1, 0, {V, R, M}},         // up to yellow (43); also any position below 0
    {85, 0, 85, {R, V, M}},        // yellow to green
    {129, 1, 85, {M, V, R}},       // green to cyan (128)
    {170, 0, 170, {M, R, V}},      // cyan to blue
    {214, 1, 170, {R, M, V}},      // blue to magenta (213)
    {INT_MAX, 0, 255, {V, M, R}},  // magenta to red
};

// d is saturation x value / 255 rounded up; both ramps take the ceiling of
// their fraction. Hue 359 and 360 both land on sector position 255.
void HsvToRgb(int hue, int saturation, int value, int *red, int *green, int *blue)
{
    int sector = hue * 255 / 359;
    if (saturation == 0) {
        *red = *green = *blue = value;
        return;
    }
    int d = (saturation * value + 254) / 255;
    int m = value - d;
    const HueSector *s = hueSectors;
    while (sector >= s->limit)
        s++;
    int ramp = s->rising ? m + ((sector - s->base) * d + 42) / 43
                         : m + ((s->base - sector) * d + 41) / 42;
    int level[3] = {value, m, ramp};
    *red = level[s->role[0]];
    *green = level[s->role[1]];
    *blue = level[s->role[2]];
}
