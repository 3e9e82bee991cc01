// The nearest of the offered words by edit distance, else the one word the
// typed one begins.
#include "host/cli/near_word.h"
#include "host/base/console_text.h"
#include <string.h>

enum { MaxDistance = 2 };

int EditDistance(const wchar_t *a, const wchar_t *b)
{
    // Three rows of the table are enough: a swap looks two rows back.
    int lengthA = (int)wcslen(a), lengthB = (int)wcslen(b);
    if (lengthA >= NearWordSize || lengthB >= NearWordSize)
        return NearWordSize;
    int rows[3][NearWordSize + 1];
    for (int j = 0; j <= lengthB; j++)
        rows[0][j] = j;
    for (int i = 1; i <= lengthA; i++) {
        int *row = rows[i % 3], *above = rows[(i - 1) % 3], *twoAbove = rows[(i + 1) % 3];
        row[0] = i;
        for (int j = 1; j <= lengthB; j++) {
            int cost = a[i - 1] != b[j - 1];
            int best = above[j - 1] + cost;
            if (above[j] + 1 < best)
                best = above[j] + 1;
            if (row[j - 1] + 1 < best)
                best = row[j - 1] + 1;
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1] &&
                twoAbove[j - 2] + 1 < best)
                best = twoAbove[j - 2] + 1;
            row[j] = best;
        }
    }
    return rows[lengthA % 3][lengthB];
}

// The letters past the leading dashes: what a distance is weighed against.
static int CoreLength(const wchar_t *word)
{
    while (*word == L'-')
        word++;
    return (int)wcslen(word);
}

void StartNearWord(NearWord *guess, const wchar_t *typed)
{
    memset(guess, 0, sizeof *guess);
    guess->typed = typed;
    guess->best = MaxDistance * 2 + 1;
}

void OfferWord(NearWord *guess, const wchar_t *word)
{
    if (wcslen(word) >= NearWordSize || wcscmp(word, guess->typed) == 0)
        return;
    int prefix = CoreLength(guess->typed) > 0 &&
                 wcsncmp(word, guess->typed, wcslen(guess->typed)) == 0;
    if (prefix && guess->prefixCount++ == 0)
        wcscpy(guess->prefixed, word);
    int distance = EditDistance(guess->typed, word);
    if (distance > MaxDistance || distance * 2 > CoreLength(guess->typed))
        return;
    // At one distance a word that goes on from the typed one is likelier:
    // "--mont" is --month cut short rather than --font.
    int score = distance * 2 - prefix;
    if (score > guess->best)
        return;
    if (score < guess->best) {
        guess->best = score;
        guess->nearCount = 0;
    }
    if (guess->nearCount < MaxNearWords)
        wcscpy(guess->nearest[guess->nearCount++], word);
}

void SayNearWord(const NearWord *guess, char *text, int size)
{
    text[0] = 0;
    if (guess->nearCount == 0 && guess->prefixCount == 1) {
        FormatText(text, size, "; did you mean %ls?", guess->prefixed);
        return;
    }
    if (guess->nearCount == 0)
        return;
    int used = FormatText(text, size, "; did you mean %ls", guess->nearest[0]);
    for (int i = 1; i < guess->nearCount && used > 0 && used < size; i++)
        used += FormatText(text + used, size - used, "%s%ls", i + 1 == guess->nearCount ? " or " : ", ",
                           guess->nearest[i]);
    if (used > 0 && used < size)
        FormatText(text + used, size - used, "?");
}
