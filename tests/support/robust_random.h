// A small seeded generator for the robustness tests (splitmix64): the same
// seed gives the same cases on every machine, and every case has its own
// seed, so one case can be replayed alone.
#pragma once
#include <stdint.h>

struct Rng {
    uint64_t state;
};

inline uint64_t NextRandom(Rng *rng)
{
    uint64_t z = (rng->state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

inline Rng CaseRng(uint64_t seed, uint64_t index)
{
    Rng mixer = {seed * 0x100000001B3ULL ^ index};
    Rng rng = {NextRandom(&mixer)};
    return rng;
}

// 0 .. n - 1 (n > 0).
inline uint32_t RandomBelow(Rng *rng, uint32_t n) { return (uint32_t)(NextRandom(rng) % n); }

// lo .. hi inclusive.
inline int RandomRange(Rng *rng, int lo, int hi)
{
    return lo + (int)RandomBelow(rng, (uint32_t)(hi - lo + 1));
}

inline bool RandomChance(Rng *rng, int percent) { return (int)RandomBelow(rng, 100) < percent; }
