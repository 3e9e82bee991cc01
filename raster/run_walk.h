// Runs of the reduction's index map. Shrinking a direction of `source`
// pixels to `target` pixels sends source index j to target
// ((target - 1) * j) / (source - 1); the indices sent to one target form a
// run of consecutive pixels, and the runs follow each other without gaps.
// Walking them run by run replaces a division per pixel by a few additions
// per run: run t starts at ceil(t * (source - 1) / (target - 1)), and every
// run but the last (which is one pixel long) is either
// floor((source - 1) / (target - 1)) or one more pixels long.
#pragma once
#include <windows.h>

// An exact quotient by a fixed divisor: sum / divisor for every sum up to
// 255 x divisor (a run's channel sum), by one multiplication where the
// divisor allows it.
struct RunQuotient {
    DWORD divisor;
    DWORD multiplier;       // 0: divide plainly
};

// Multipliers floor(2^31 / d) + 1 are exact for sums up to 255 d as long as
// 255 d^2 < 2^31, which holds up to this divisor.
enum { MaxMultipliedDivisor = 2901 };

void MakeRunQuotient(RunQuotient *quotient, DWORD divisor);

static inline DWORD DivideRunSum(unsigned long long sum, const RunQuotient *quotient)
{
    if (quotient->multiplier)
        return (DWORD)(((unsigned long long)(DWORD)sum * quotient->multiplier) >> 31);
    return (DWORD)(sum / quotient->divisor);
}

// The runs of one shrinking direction (source > target >= 1), in order.
struct RunWalk {
    int sourceSize, targetSize;
    int target;                  // the run NextRun hands out next
    DWORD start;                 // its first source index
    DWORD whole, part, divisor;  // (source - 1) / (target - 1), its remainder, target - 1
    DWORD floorStart, remainder; // t * (source - 1) as divisor * floorStart + remainder
    RunQuotient shorter, longer; // for the two lengths of all runs but the last
};

void StartRunWalk(RunWalk *walk, int sourceSize, int targetSize);

// Length of the next run, its first source index in *first; 0 when all
// runs were handed out.
static inline DWORD NextRun(RunWalk *walk, DWORD *first)
{
    if (walk->target >= walk->targetSize)
        return 0;
    *first = walk->start;
    walk->target++;
    DWORD next;
    if (walk->target == walk->targetSize) {
        next = (DWORD)walk->sourceSize;
    } else {
        walk->floorStart += walk->whole;
        walk->remainder += walk->part;
        if (walk->remainder >= walk->divisor) {
            walk->remainder -= walk->divisor;
            walk->floorStart++;
        }
        next = walk->floorStart + (walk->remainder != 0);
    }
    DWORD length = next - walk->start;
    walk->start = next;
    return length;
}

// The exact quotient for a run of this length: one of the walk's two, or
// made in *spare for the rare other length.
static inline const RunQuotient *QuotientForRun(const RunWalk *walk, DWORD length,
                                                RunQuotient *spare)
{
    if (length == walk->shorter.divisor)
        return &walk->shorter;
    if (length == walk->longer.divisor)
        return &walk->longer;
    MakeRunQuotient(spare, length);
    return spare;
}
