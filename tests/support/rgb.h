// A colour as three separate channels, comparable and printable in test
// failure messages.
#pragma once
#include <ostream>

struct Rgb {
    int red, green, blue;
};
inline bool operator==(const Rgb &a, const Rgb &b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline bool operator!=(const Rgb &a, const Rgb &b) { return !(a == b); }
inline std::ostream &operator<<(std::ostream &out, const Rgb &c)
{
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}
