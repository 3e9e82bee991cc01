// The caption takes the size of the page's cell texts, so that the small
// lettering of a page reads as one; without cell texts the largest from
// half the numbers' size down to the smallest readable at which it fits,
// and cut with an ellipsis there.
#include "calendar/caption.h"
#include "calendar/cell_notes.h"
#include "calendar/fitted_text.h"

enum { CaptionGap = 2 };

static const InkColour captionInk = {64, 64, 64};

// One "&#N;" at text: its code point and length, or 0.
static int CharacterReference(const wchar_t *text, unsigned *code)
{
    if (text[0] != L'&' || text[1] != L'#')
        return 0;
    unsigned value = 0;
    int at = 2;
    while (text[at] >= L'0' && text[at] <= L'9' && at < 10)
        value = value * 10 + (text[at++] - L'0');
    if (at == 2 || text[at] != L';' || value == 0 || value > 0x10FFFF)
        return 0;
    *code = value;
    return at + 1;
}

int CaptionText(const CalendarExtras *extras, wchar_t *text, int size)
{
    static wchar_t given[MaxCaptionChars + 1];
    if (!extras || !extras->caption[0] || size < 3)
        return 0;
    int length = MultiByteToWideChar(CP_ACP, 0, extras->caption, -1, given, MaxCaptionChars);
    if (length <= 0)
        return 0;
    given[length - 1] = 0;
    int out = 0;
    for (const wchar_t *c = given; *c && out < size - 2;) {
        unsigned code = 0;
        int used = CharacterReference(c, &code);
        if (!used) {
            text[out++] = *c++;
            continue;
        }
        c += used;
        if (code >= 0x10000) {
            code -= 0x10000;
            text[out++] = (wchar_t)(0xD800 + (code >> 10));
            text[out++] = (wchar_t)(0xDC00 + (code & 0x3FF));
        } else {
            text[out++] = (wchar_t)code;
        }
    }
    text[out] = 0;
    return out;
}

// The place the caption may take, and 1 when it stands at the place's
// bottom (against the photo's foot) rather than its top.
static int CaptionPlace(const PageGeometry *g, int kind, RECT *place)
{
    int m = g->margin;
    if (kind == PageTopHalf) {
        RECT band = {m, g->height / 2 + CaptionGap, g->width - m, g->gridTop - CaptionGap};
        *place = band;
        return 0;
    }
    // The photo fills the upper right quarter down to its foot.
    RECT quarter = {m, m, g->width / 2 - CaptionGap, m + (g->height - 2 * m) / 2};
    *place = quarter;
    return 1;
}

int DrawCaptionOn(LetterSurface *surface, PackedDib *dib, const CalendarSettings *settings,
                  const PageGeometry *g, const CalendarExtras *extras, int kind)
{
    static wchar_t text[MaxCaptionChars + 1];
    RECT place;
    if (kind == PageSemiTransparent)
        return g->titleTop;
    int atFoot = CaptionPlace(g, kind, &place);
    int length = CaptionText(extras, text, MaxCaptionChars + 1);
    if (length <= 0 || place.right <= place.left || place.bottom <= place.top)
        return atFoot ? place.bottom : place.top;
    CalendarSettings small = *settings;
    small.shadowOffset = settings->shadowOffset > 0 ? (settings->shadowOffset + 1) / 2 : 0;
    small.shadowBlur = settings->shadowBlur > 0 ? (settings->shadowBlur + 1) / 2 : 0;
    int smallest = SmallestTextSize(extras);
    int size = CellTextSizeOn(surface, settings, g, extras);
    int largest = size ? size : settings->fontSize / 2;
    FittedText request = {text, length, place, largest > smallest ? largest : smallest,
                          size ? size : smallest, captionInk, FitRight, 1};
    SIZE extent = {};
    int shadow = ShadowOf(&small);
    if (!MeasureFittedOn(surface, &small, &request, &extent))
        return atFoot ? place.bottom : place.top;
    if (atFoot)
        request.box.top = place.bottom - extent.cy - shadow;
    int chosen = MeasureFittedOn(surface, &small, &request, &extent);
    request.maxSize = request.minSize = chosen;
    if (!chosen || !LetterFittedOn(surface, dib, &small, &request))
        return atFoot ? place.bottom : place.top;
    return atFoot ? request.box.top - CaptionGap : request.box.top + extent.cy + shadow + CaptionGap;
}
