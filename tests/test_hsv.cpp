// The picker's integer colour conversions: known results at the sector
// edges, where the truncation of negative quotients shows, for greys and
// for the hue ends 359 and 360; then the ranges over every input.
#include "picker/colour_convert.h"
#include <gtest/gtest.h>
#include <stdio.h>

// Checks two integer colour conversions, first against tables of hand-written results and then by
// walking whole input ranges. ToHsv and ToRgb wrap the pointer-output functions so that a colour
// goes in and comes out as one Triple, whose three numbers are red, green, blue or hue,
// saturation, value depending on the side of the conversion. The comparison and stream operators
// let the gtest macros compare such values and print them when a check fails. The tests share no
// changing state and can run in any order.
struct Triple {
    int a, b, c;
};

static bool operator==(const Triple &x, const Triple &y)
{
    return x.a == y.a && x.b == y.b && x.c == y.c;
}

static std::ostream &operator<<(std::ostream &out, const Triple &t)
{
    return out << "(" << t.a << ", " << t.b << ", " << t.c << ")";
}

// The same struct serves both tables: in is rgb and want is hsv for RgbToHsv, the other way round
// for HsvToRgb.
struct ConversionCase {
    const char *label;
    Triple in, want;
};

// Starts from -1, which lies outside the range of all three results, so an output the conversion
// failed to write shows up as a wrong value and not as a plausible 0.
static Triple ToHsv(Triple rgb)
{
    Triple hsv = {-1, -1, -1};
    RgbToHsv(rgb.a, rgb.b, rgb.c, &hsv.a, &hsv.b, &hsv.c);
    return hsv;
}

// The -1 start matters here too: a channel left unwritten makes the lowest channel negative, which
// the range test rejects.
static Triple ToRgb(Triple hsv)
{
    Triple rgb = {-1, -1, -1};
    HsvToRgb(hsv.a, hsv.b, hsv.c, &rgb.a, &rgb.b, &rgb.c);
    return rgb;
}

TEST(RgbToHsv, KnownColours)
{
    // The positions in the labels lie on a circle of 256 steps, and the wanted hue is position *
    // 360 / 256 with the fraction dropped: 43 gives 60, 85 gives 119, 170 gives 239. Saturation is
    // cut the same way: for 200, 100, 50 it is 150 * 255 / 200 = 191.25, so 191.
    static const ConversionCase cases[] = {
        {"red, sector 0", {255, 0, 0}, {0, 255, 255}},
        {"yellow, code 1 at 43", {255, 255, 0}, {60, 255, 255}},
        {"green, code 2 at 85", {0, 255, 0}, {119, 255, 255}},
        {"cyan, code 2 at 128", {0, 255, 255}, {180, 255, 255}},
        {"blue, code 4 at 170", {0, 0, 255}, {239, 255, 255}},
        {"magenta, code 4 at 213", {255, 0, 255}, {299, 255, 255}},
        {"code 5, -5376/255 truncates to -21", {255, 0, 128}, {329, 255, 255}},
        {"code 6, exact -14", {0, 32, 96}, {219, 255, 96}},
        {"code 6, -420/240 truncates to -1", {10, 20, 250}, {237, 244, 250}},
        {"code 3, -1974/97 truncates to -20", {150, 200, 103}, {91, 123, 200}},
        {"code 2 inside", {0, 96, 128}, {195, 255, 128}},
        {"code 1 inside", {200, 100, 50}, {19, 191, 200}},
        {"code 1 low value", {40, 30, 20}, {29, 127, 40}},
        {"darkest red", {1, 0, 0}, {0, 255, 1}},
        {"darkest blue", {0, 0, 1}, {239, 255, 1}},
        {"mid grey", {128, 128, 128}, {0, 0, 128}},
        {"black", {0, 0, 0}, {0, 0, 0}},
        {"white", {255, 255, 255}, {0, 0, 255}},
    };
    for (const ConversionCase &c : cases)
        EXPECT_EQ(ToHsv(c.in), c.want) << c.label << ", rgb " << c.in;
}

TEST(HsvToRgb, KnownColours)
{
    // These are not the first table reversed, since the two conversions do not undo each other
    // exactly: yellow becomes hue 60, but hue 60 comes back as 255, 250, 0. The gap between the
    // largest and smallest channel rounds up: at saturation 128 and value 200 it is 200 * 128 /
    // 255 = 100.4, taken as 101, which leaves 99 as the smallest channel.
    static const ConversionCase cases[] = {
        {"hue 0", {0, 255, 255}, {255, 0, 0}},
        {"hue 59, just before yellow", {59, 255, 255}, {255, 244, 0}},
        {"hue 60, position 42", {60, 255, 255}, {255, 250, 0}},
        {"hue 61, position 43", {61, 255, 255}, {255, 255, 0}},
        {"hue 119, position 84", {119, 255, 255}, {7, 255, 0}},
        {"hue 120, position 85", {120, 255, 255}, {0, 255, 0}},
        {"hue 179", {179, 255, 255}, {0, 255, 250}},
        {"hue 180, position 127", {180, 255, 255}, {0, 255, 250}},
        {"hue 181, position 128", {181, 255, 255}, {0, 255, 255}},
        {"hue 239, position 169", {239, 255, 255}, {0, 7, 255}},
        {"hue 240, position 170", {240, 255, 255}, {0, 0, 255}},
        {"hue 299, position 212", {299, 255, 255}, {250, 0, 255}},
        {"hue 300, position 213", {300, 255, 255}, {255, 0, 255}},
        {"hue 329", {329, 255, 255}, {255, 0, 134}},
        {"hue 359", {359, 255, 255}, {255, 0, 0}},
        {"hue 360 from the wheel", {360, 255, 255}, {255, 0, 0}},
        {"hue 360 at value 96", {360, 255, 96}, {96, 0, 0}},
        {"dark blue", {219, 255, 96}, {0, 35, 96}},
        {"teal", {195, 255, 128}, {0, 98, 128}},
        {"orange", {19, 191, 200}, {200, 96, 50}},
        {"half saturation", {100, 128, 200}, {133, 200, 99}},
        {"d rounds up to 1", {30, 1, 1}, {1, 1, 0}},
        {"low value", {250, 100, 7}, {5, 4, 7}},
        {"value 0", {0, 255, 0}, {0, 0, 0}},
        // d of 43 or 42 makes the ramp fraction whole, so a wrong rounding
        // term shows.
        {"rising ramp, whole fraction", {29, 255, 43}, {43, 20, 0}},
        {"falling ramp, whole fraction", {100, 255, 42}, {14, 42, 0}},
        {"third sector, whole fraction", {160, 255, 43}, {0, 43, 28}},
        {"fifth sector, whole fraction", {280, 255, 43}, {28, 0, 43}},
        {"last sector, whole fraction", {340, 255, 42}, {42, 0, 14}},
    };
    for (const ConversionCase &c : cases)
        EXPECT_EQ(ToRgb(c.in), c.want) << c.label << ", hsv " << c.in;
}

TEST(HsvToRgb, ZeroSaturationIsGreyForEveryHue)
{
    // Steps of 17 reach both ends of the value range, as 15 * 17 = 255, so 16 values are tried at
    // each of the 361 hues.
    for (int hue = 0; hue <= 360; hue++)
        for (int value = 0; value <= 255; value += 17) {
            Triple want = {value, value, value};
            Triple hsv = {hue, 0, value};
            ASSERT_EQ(ToRgb(hsv), want) << "hsv " << hsv;
        }
}

// Over every colour: the value is the largest channel, saturation and hue
// stay in range, and a grey has hue and saturation 0.
TEST(RgbToHsv, RangesOverEveryColour)
{
    // Some 16.8 million colours, so the conditions are tested with a plain if and gtest is called
    // upon just for a failure; FAIL then leaves the test at the first bad colour.
    for (int red = 0; red < 256; red++)
        for (int green = 0; green < 256; green++)
            for (int blue = 0; blue < 256; blue++) {
                Triple rgb = {red, green, blue};
                Triple hsv = ToHsv(rgb);
                int top = red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
                bool grey = red == green && green == blue;
                // Hue may reach 359 but not 360 in this direction, although HsvToRgb accepts 360
                // as input.
                if (hsv.c != top || hsv.b < 0 || hsv.b > 255 || hsv.a < 0 || hsv.a > 359 ||
                    (grey && (hsv.a != 0 || hsv.b != 0)))
                    FAIL() << "rgb " << rgb << " gave hsv " << hsv;
            }
}

// Over every hue, saturation and value: every channel stays within 0-value,
// the largest is the value itself, and full saturation reaches 0.
TEST(HsvToRgb, RangesOverEveryInput)
{
    // The upper bound is inclusive for hue alone, because 360 is a valid input: 361 * 256 * 256
    // combinations.
    for (int hue = 0; hue <= 360; hue++)
        for (int saturation = 0; saturation < 256; saturation++)
            for (int value = 0; value < 256; value++) {
                Triple hsv = {hue, saturation, value};
                Triple rgb = ToRgb(hsv);
                int low = rgb.a < rgb.b ? (rgb.a < rgb.c ? rgb.a : rgb.c)
                                        : (rgb.b < rgb.c ? rgb.b : rgb.c);
                int top = rgb.a > rgb.b ? (rgb.a > rgb.c ? rgb.a : rgb.c)
                                        : (rgb.b > rgb.c ? rgb.b : rgb.c);
                // No separate upper check is needed: the largest channel must equal value, which
                // is itself at most 255.
                if (low < 0 || top != value || (saturation == 255 && low != 0))
                    FAIL() << "hsv " << hsv << " gave rgb " << rgb;
            }
}
