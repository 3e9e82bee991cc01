// "did you mean --month?": the word a mistyped command or option most
// likely meant, among the words offered one at a time. The easy thing to
// get wrong is a short word: two edits turn "--fo" into half the table, so
// a word may be at most half of itself away (past its dashes), and a
// prefix counts only when it fits one word alone.
#pragma once
#include <wchar.h>

enum { NearWordSize = 48, MaxNearWords = 3 };

struct NearWord {
    const wchar_t *typed;
    int best;                                   // the best score so far (twice the distance)
    int nearCount;                              // words at that score
    wchar_t nearest[MaxNearWords][NearWordSize];
    int prefixCount;                            // words that begin with typed
    wchar_t prefixed[NearWordSize];
};

void StartNearWord(NearWord *guess, const wchar_t *typed);
// A word that typed may have meant.
void OfferWord(NearWord *guess, const wchar_t *word);
// "; did you mean --month?" (or "--a or --b?") into text, or "" when no
// word is near enough.
void SayNearWord(const NearWord *guess, char *text, int size);
// Edits (insert, delete, replace, swap two neighbours) from a to b.
int EditDistance(const wchar_t *a, const wchar_t *b);
