#include "raster/run_walk.h"

void MakeRunQuotient(RunQuotient *quotient, DWORD divisor)
{
    quotient->divisor = divisor ? divisor : 1;
    quotient->multiplier =
        quotient->divisor <= MaxMultipliedDivisor ? 0x80000000u / quotient->divisor + 1 : 0;
}

void StartRunWalk(RunWalk *walk, int sourceSize, int targetSize)
{
    walk->sourceSize = sourceSize;
    walk->targetSize = targetSize;
    walk->target = 0;
    walk->start = 0;
    walk->floorStart = 0;
    walk->remainder = 0;
    DWORD span = (DWORD)sourceSize - 1;
    walk->divisor = (DWORD)targetSize - 1;
    if (walk->divisor == 0) {
        // One target: a single run over the whole direction.
        walk->whole = span;
        walk->part = 0;
        MakeRunQuotient(&walk->shorter, (DWORD)sourceSize);
        walk->longer = walk->shorter;
        return;
    }
    walk->whole = span / walk->divisor;
    walk->part = span % walk->divisor;
    // Runs before the last are whole or whole + 1 long; the last is 1 long.
    MakeRunQuotient(&walk->shorter, walk->whole);
    MakeRunQuotient(&walk->longer, walk->whole + 1);
}
