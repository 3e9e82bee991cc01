// The SSE2 kernels. The floor of a byte mean is the rounded-up mean that
// pavgb gives, less one where the two bytes differ in their lowest bit.
#include "raster/simd.h"
#include <cpuid.h>
#include <emmintrin.h>
#include <tmmintrin.h>
#include <string.h>

#ifndef PF_XMMI64_INSTRUCTIONS_AVAILABLE
#define PF_XMMI64_INSTRUCTIONS_AVAILABLE 10
#endif

#define SSE2_KERNEL __attribute__((target("sse2"), force_align_arg_pointer))
#define SSSE3_KERNEL __attribute__((target("ssse3"), force_align_arg_pointer))

int ProcessorHasSse2()
{
    return IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
}

// SSSE3 needs no more of the system than SSE2 does (the same registers), so
// the processor's own word is enough.
int ProcessorKernels()
{
    if (!ProcessorHasSse2())
        return PlainKernels;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_SSSE3))
        return Ssse3Kernels;
    return Sse2Kernels;
}

// The 2 x 2 kernels read two rows at a pace the processor's own prefetching
// does not keep up with when the rows come from memory (it sees two streams
// a row apart); a hint this far ahead of each row has them in the cache in
// time. Past a row's end it only fetches the next row's start, and a hint
// never faults.
static const int PairRowsAhead = 2048;

SSE2_KERNEL static inline __m128i FloorMean(__m128i a, __m128i b, __m128i ones)
{
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), ones));
}

SSE2_KERNEL void MeanOfSpansSse2(BYTE *target, const BYTE *a, const BYTE *b, DWORD bytes)
{
    const __m128i ones = _mm_set1_epi8(1);
    DWORD i = 0;
    for (; i + 16 <= bytes; i += 16) {
        __m128i x = _mm_loadu_si128((const __m128i *)(a + i));
        __m128i y = _mm_loadu_si128((const __m128i *)(b + i));
        _mm_storeu_si128((__m128i *)(target + i), FloorMean(x, y, ones));
    }
    for (; i < bytes; i++)
        target[i] = (BYTE)((a[i] + b[i]) >> 1);
}

// A sum of three bytes (at most 765) over three is its product with
// ceil(2^17 / 3) shifted down by 17, exactly for every such sum: the high
// half of the 16-bit product and one shift more.
SSE2_KERNEL void MeanOfThreeSpansSse2(BYTE *target, const BYTE *a, const BYTE *b, const BYTE *c,
                                      DWORD bytes)
{
    const __m128i zero = _mm_setzero_si128(), third = _mm_set1_epi16((short)43691);
    DWORD i = 0;
    for (; i + 16 <= bytes; i += 16) {
        __m128i x = _mm_loadu_si128((const __m128i *)(a + i));
        __m128i y = _mm_loadu_si128((const __m128i *)(b + i));
        __m128i z = _mm_loadu_si128((const __m128i *)(c + i));
        __m128i low = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(x, zero),
                                                  _mm_unpacklo_epi8(y, zero)),
                                    _mm_unpacklo_epi8(z, zero));
        __m128i high = _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(x, zero),
                                                   _mm_unpackhi_epi8(y, zero)),
                                     _mm_unpackhi_epi8(z, zero));
        low = _mm_srli_epi16(_mm_mulhi_epu16(low, third), 1);
        high = _mm_srli_epi16(_mm_mulhi_epu16(high, third), 1);
        _mm_storeu_si128((__m128i *)(target + i), _mm_packus_epi16(low, high));
    }
    for (; i < bytes; i++)
        target[i] = (BYTE)((a[i] + b[i] + c[i]) / 3);
}

// Two pairs from one load: the load shifted by one pixel lines each pixel up
// with its neighbour; the means of pixels 0 and 1 sit in bytes 0-2, those of
// pixels 2 and 3 in bytes 6-8.
SSE2_KERNEL DWORD AveragePairsSse2(BYTE *to, const BYTE *from, DWORD pairs)
{
    const __m128i ones = _mm_set1_epi8(1);
    DWORD done = 0;
    for (; done + 5 <= pairs; done += 4, from += 24, to += 12) {
        __m128i a = _mm_loadu_si128((const __m128i *)from);
        __m128i b = _mm_loadu_si128((const __m128i *)(from + 12));
        __m128i meanA = FloorMean(a, _mm_srli_si128(a, 3), ones);
        __m128i meanB = FloorMean(b, _mm_srli_si128(b, 3), ones);
        int words[4] = {_mm_cvtsi128_si32(meanA), _mm_cvtsi128_si32(_mm_srli_si128(meanA, 6)),
                        _mm_cvtsi128_si32(meanB), _mm_cvtsi128_si32(_mm_srli_si128(meanB, 6))};
        memcpy(to, &words[0], 4);
        memcpy(to + 3, &words[1], 4);
        memcpy(to + 6, &words[2], 4);
        memcpy(to + 9, &words[3], 4);
    }
    return done;
}

// Floor means through complements: 255 - floor((x + y) / 2) is the rounded
// up mean of 255 - x and 255 - y, which pavgb gives. So the floor of the
// mean of two floor means is the complement of the rounded-up mean of two
// rounded-up means of the complemented bytes: the inputs are complemented
// once and the result once, with no corrections in between. A load three
// bytes on lines every pixel up with its neighbour, so one pair of loads
// gives three pair means (bytes 0-2, 6-8 and 12-14): six blocks a step
// where a shift of the same load would give four.
SSE2_KERNEL static inline __m128i PairMeansUp(const BYTE *from, __m128i all)
{
    return _mm_avg_epu8(_mm_xor_si128(_mm_loadu_si128((const __m128i *)from), all),
                        _mm_xor_si128(_mm_loadu_si128((const __m128i *)(from + 3)), all));
}

SSE2_KERNEL DWORD AverageBlocksSse2(BYTE *to, const BYTE *a, const BYTE *b, DWORD pairs)
{
    const __m128i all = _mm_set1_epi8((char)0xFF);
    DWORD done = 0;
    for (; done + 7 <= pairs; done += 6, a += 36, b += 36, to += 18) {
        _mm_prefetch((const char *)a + PairRowsAhead, _MM_HINT_T0);
        _mm_prefetch((const char *)b + PairRowsAhead, _MM_HINT_T0);
        __m128i mean0 = _mm_xor_si128(_mm_avg_epu8(PairMeansUp(a, all), PairMeansUp(b, all)), all);
        __m128i mean1 =
            _mm_xor_si128(_mm_avg_epu8(PairMeansUp(a + 18, all), PairMeansUp(b + 18, all)), all);
        int words[6] = {_mm_cvtsi128_si32(mean0), _mm_cvtsi128_si32(_mm_srli_si128(mean0, 6)),
                        _mm_cvtsi128_si32(_mm_srli_si128(mean0, 12)), _mm_cvtsi128_si32(mean1),
                        _mm_cvtsi128_si32(_mm_srli_si128(mean1, 6)),
                        _mm_cvtsi128_si32(_mm_srli_si128(mean1, 12))};
        for (int k = 0; k < 6; k++)
            memcpy(to + 3 * k, &words[k], 4);
    }
    return done;
}

// The same means; one byte shuffle gathers a step's three pixels (bytes
// 0-2, 6-8 and 12-14) into the first nine bytes of one store.
SSSE3_KERNEL static inline __m128i PairMeansUpSsse3(const BYTE *from, __m128i all)
{
    return _mm_avg_epu8(_mm_xor_si128(_mm_loadu_si128((const __m128i *)from), all),
                        _mm_xor_si128(_mm_loadu_si128((const __m128i *)(from + 3)), all));
}

SSSE3_KERNEL DWORD AverageBlocksSsse3(BYTE *to, const BYTE *a, const BYTE *b, DWORD pairs)
{
    const __m128i all = _mm_set1_epi8((char)0xFF);
    const __m128i gather = _mm_setr_epi8(0, 1, 2, 6, 7, 8, 12, 13, 14, -1, -1, -1, -1, -1, -1, -1);
    DWORD done = 0;
    for (; done + 3 <= pairs; done += 3, a += 18, b += 18, to += 9) {
        _mm_prefetch((const char *)a + PairRowsAhead, _MM_HINT_T0);
        _mm_prefetch((const char *)b + PairRowsAhead, _MM_HINT_T0);
        __m128i mean =
            _mm_xor_si128(_mm_avg_epu8(PairMeansUpSsse3(a, all), PairMeansUpSsse3(b, all)), all);
        _mm_storeu_si128((__m128i *)to, _mm_shuffle_epi8(mean, gather));
    }
    return done;
}

// Whole 16-byte blocks go straight to memory: the bytes behind the
// reduction are never read again during the page, and leaving their lines
// in the cache would only make the processor write them back later while
// the next source rows stream in. The fence orders them before anything
// the caller writes after.
SSE2_KERNEL void FillBytesPastCacheSse2(BYTE *bytes, BYTE value, DWORD count)
{
    DWORD head = (DWORD)(-(size_t)bytes & 15);
    if (count < head + 16) {
        memset(bytes, value, count);
        return;
    }
    memset(bytes, value, head);
    const __m128i v = _mm_set1_epi8((char)value);
    DWORD i = head;
    for (; i + 16 <= count; i += 16)
        _mm_stream_si128((__m128i *)(bytes + i), v);
    _mm_sfence();
    memset(bytes + i, value, count - i);
}

SSE2_KERNEL void LightenBytesSse2(BYTE *bytes, DWORD count)
{
    const __m128i low7 = _mm_set1_epi8(0x7F), top = _mm_set1_epi8((char)0x80);
    DWORD i = 0;
    for (; i + 16 <= count; i += 16) {
        __m128i v = _mm_loadu_si128((const __m128i *)(bytes + i));
        v = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 1), low7), top);
        _mm_storeu_si128((__m128i *)(bytes + i), v);
    }
    for (; i < count; i++)
        bytes[i] = (BYTE)(0x80 | (bytes[i] >> 1));
}
