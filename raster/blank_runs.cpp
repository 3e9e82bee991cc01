// Sixteen pixels are three 16-byte loads; their red bytes sit at offsets
// 2, 5, ... 47, which are the bits 0x4924, 0x2492 and 0x9249 of the three
// loads' byte masks. Only the red bytes decide: blue and green may be
// anything in a blank pixel.
#include "raster/blank_runs.h"
#include <emmintrin.h>

#define SSE2_KERNEL __attribute__((target("sse2"), force_align_arg_pointer))

SSE2_KERNEL static DWORD BlankPixelsSse2(const BYTE *in, DWORD pixels)
{
    const __m128i blank = _mm_set1_epi8((char)0xFF);
    DWORD done = 0;
    for (; done + 16 <= pixels; done += 16, in += 48) {
        int a = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)in), blank));
        int b = _mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)(in + 16)), blank));
        int c = _mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)(in + 32)), blank));
        if ((a & 0x4924) != 0x4924 || (b & 0x2492) != 0x2492 || (c & 0x9249) != 0x9249)
            break;
    }
    for (; done < pixels && in[2] == 255; done++, in += 3)
        ;
    return done;
}

DWORD BlankPixels(const BYTE *in, DWORD pixels, int sse2)
{
    if (sse2)
        return BlankPixelsSse2(in, pixels);
    DWORD done = 0;
    while (done < pixels && in[3 * done + 2] == 255)
        done++;
    return done;
}
