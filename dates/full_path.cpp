/*
 * Judges a name by its first two characters.
 */
#include "dates/full_path.h"

int IsFullPath(const char *name, int length)
{
    // Length guards each read; empty gives 0.
    return (length >= 1 && (name[0] == '\\' || name[0] == '/')) || (length >= 2 && name[1] == ':');
}
