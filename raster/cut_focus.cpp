// The cut's focus: its spellings and where each puts the window. The
// middle is (room / 2) on both axes, rounded down, exactly as the cuts
// placed it before they took a focus.
#include "raster/cut_focus.h"
#include "raster/attention.h"

struct FocusWord {
    const char *word;
    int kind;
    int x, y;        // where the window lies in its room: 0 start, 1 middle, 2 end
};

static const FocusWord focusWords[] = {
    {"centre", FocusCentre, 1, 1}, {"center", FocusCentre, 1, 1}, {"top", FocusTop, 1, 0},
    {"bottom", FocusBottom, 1, 2}, {"left", FocusLeft, 0, 1},     {"right", FocusRight, 2, 1},
    {"auto", FocusAuto, 1, 1},
};

static int SameWord(const char *text, const char *word)
{
    for (; *text && *word; text++, word++) {
        char c = *text >= 'A' && *text <= 'Z' ? (char)(*text + ('a' - 'A')) : *text;
        if (c != *word)
            return 0;
    }
    return *text == 0 && *word == 0;
}

// "40%" up to its end or the comma: a whole percent 0-100.
static const char *ParsePercent(const char *text, int *value)
{
    int number = 0, digits = 0;
    for (; *text >= '0' && *text <= '9' && digits < 4; text++, digits++)
        number = number * 10 + (*text - '0');
    if (!digits || *text != '%' || number > 100)
        return 0;
    *value = number;
    return text + 1;
}

int ParseCutFocus(const char *text, CutFocus *focus)
{
    if (!text)
        return 0;
    for (const FocusWord &w : focusWords)
        if (SameWord(text, w.word)) {
            focus->kind = w.kind;
            focus->x = focus->y = 50;
            return 1;
        }
    int x = 0, y = 0;
    const char *rest = ParsePercent(text, &x);
    if (!rest || *rest != ',' || !(rest = ParsePercent(rest + 1, &y)) || *rest)
        return 0;
    focus->kind = FocusPoint;
    focus->x = x;
    focus->y = y;
    return 1;
}

static int AlongRoom(int place, int room)
{
    return place == 0 ? 0 : place == 2 ? room : room / 2;
}

// The window centred on percent of side, kept inside the room.
static int AroundPoint(int percent, int side, int cut)
{
    int at = (int)((long long)percent * side / 100) - cut / 2, room = side - cut;
    return at < 0 ? 0 : at > room ? room : at;
}

void PlaceCut(const PackedDib *dib, const CutFocus *focus, int cutWidth, int cutHeight, int *left,
              int *top)
{
    int width = 0, height = 0, bitCount = 0;
    GetDibInfo(dib, &width, &height, &bitCount);
    int roomX = width - cutWidth, roomY = height - cutHeight;
    *left = roomX / 2;
    *top = roomY / 2;
    if (!focus || roomX < 0 || roomY < 0)
        return;
    if (focus->kind == FocusAuto) {
        FindAttentionCut(dib, cutWidth, cutHeight, left, top);
        return;
    }
    if (focus->kind == FocusPoint) {
        *left = AroundPoint(focus->x, width, cutWidth);
        *top = AroundPoint(focus->y, height, cutHeight);
        return;
    }
    for (const FocusWord &w : focusWords)
        if (w.kind == focus->kind) {
            *left = AlongRoom(w.x, roomX);
            *top = AlongRoom(w.y, roomY);
            return;
        }
}
