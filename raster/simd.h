// SSE2 forms of the hot byte loops, with exactly the results of their plain
// forms. They are used only when the processor has SSE2; the plain forms
// serve every other processor, and the tests run both. Each SSE2 form
// realigns its own stack (hosts may call with a 4-byte aligned one) and
// handles the tail of its span itself.
#pragma once
#include <windows.h>

int ProcessorHasSse2();

// The kernel sets a processor can run, each including the ones before it:
// the reduction's passes take the best of them (their `kernels` field).
enum KernelSet { PlainKernels = 0, Sse2Kernels = 1, Ssse3Kernels = 2 };
int ProcessorKernels();

// target[i] = floor((a[i] + b[i]) / 2) for i < bytes; target may be a.
void MeanOfSpansSse2(BYTE *target, const BYTE *a, const BYTE *b, DWORD bytes);

// target[i] = floor((a[i] + b[i] + c[i]) / 3) for i < bytes; target may be a.
void MeanOfThreeSpansSse2(BYTE *target, const BYTE *a, const BYTE *b, const BYTE *c, DWORD bytes);

// Runs of two pixels along a row, `pairs` of them from `from` on, into
// consecutive pixels from `to` on (to <= from): the byte-wise floor of each
// pair's mean. Takes them four at a time while a further pair follows (its
// loads reach into the next pair's pixels) and answers how many it did;
// each of its stores also writes the first byte of the next target pixel.
DWORD AveragePairsSse2(BYTE *to, const BYTE *from, DWORD pairs);

// The same for two rows at once, a and b: each target pixel is the floor
// of the mean of row a's pair mean and row b's pair mean, byte by byte.
// Takes them six at a time while a further pair follows.
DWORD AverageBlocksSse2(BYTE *to, const BYTE *a, const BYTE *b, DWORD pairs);

// The same with SSSE3, three pairs at a time, as many whole threes as
// `pairs` holds: each step's one store writes its three target pixels and
// seven bytes of the next three, and its loads read one byte past its
// pairs. So the caller hands it only pairs that three more target pixels
// follow, with their source pixels, written after it.
DWORD AverageBlocksSsse3(BYTE *to, const BYTE *a, const BYTE *b, DWORD pairs);

// bytes[i] = value for i < count, the aligned middle stored past the cache.
void FillBytesPastCacheSse2(BYTE *bytes, BYTE value, DWORD count);

// bytes[i] = 0x80 | (bytes[i] >> 1) for i < count.
void LightenBytesSse2(BYTE *bytes, DWORD count);
