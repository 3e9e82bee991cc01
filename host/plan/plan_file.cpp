// The plan file read line by line and written back. A line is words
// parted by blanks; a word may hold blanks between double quotes (a quote
// inside doubled: ""), and `#` outside quotes ends the line. Every mistake
// is told with its line, before anything else is done with the plan.
#include "host/plan/plan_file.h"
#include "host/base/console_text.h"
#include "host/base/paths.h"
#include "host/page/cover.h"
#include "host/page/page_choices.h"
#include "raster/cut_focus.h"
#include "settings/settings_fields.h"
#include "settings/settings_record.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

// A full month line has five words (place, photo, focus=, zoom=, caption=). The spare ones let a
// wrong sixth word be told for what it is and not just by the count. WordSize includes the closing
// null.
enum { MaxPlanBytes = 1 << 20, MaxLineWords = 8, WordSize = MAX_PATH * 2 };

struct PlanWord {
    wchar_t text[WordSize];   // quotes taken out
    // An index into text, counted after the quotes are gone. For `caption="a=b"` it is 7; for
    // `"caption=x"` it is -1, since a `=` after the word's first quote does not count.
    int equals;               // where the first `=` outside quotes is; -1 none
    int quoted;               // some of it stood between quotes
};

// ReadPlanFile uses one of these for all its lines and SplitLine resets only count, so words from
// count on may still hold an earlier line's text. Check count before reading a word.
struct PlanLine {
    PlanWord words[MaxLineWords];
    int count;
};

// The line's words; 0 with the reason in why.
static int SplitLine(const wchar_t *line, PlanLine *out, const char **why)
{
    out->count = 0;
    const wchar_t *c = line;
    for (;;) {
        while (*c == L' ' || *c == L'\t')
            c++;
        // A `#` ends the line even straight after a word: `a.jpg#x` gives the word `a.jpg`, since
        // the word loop below stops there too.
        if (!*c || *c == L'#')
            return 1;
        if (out->count == MaxLineWords)
            return *why = "too many words on the line", 0;
        PlanWord *word = &out->words[out->count++];
        int length = 0, inQuotes = 0;
        word->equals = -1;
        word->quoted = 0;
        for (; *c && (inQuotes || (*c != L' ' && *c != L'\t' && *c != L'#')); c++) {
            // Tested before the single quote, or `"a""b"` would close and reopen and give ab
            // instead of a"b. It holds only inside quotes: a bare `""` is an empty word.
            if (*c == L'"' && inQuotes && c[1] == L'"') {
                c++;   // a doubled quote stands for one
            } else if (*c == L'"') {
                inQuotes = !inQuotes;
                word->quoted = 1;
                continue;
            } else if (*c == L'=' && !inQuotes && word->equals < 0 && !word->quoted) {
                word->equals = length;
            }
            if (length + 1 >= WordSize)
                return *why = "a word is too long", 0;
            word->text[length++] = *c;
        }
        word->text[length] = 0;
        // The word loop also stops at the end of the line, so a quoted word cannot run on into the
        // next one.
        if (inQuotes)
            return *why = "a quote is not closed", 0;
    }
}

// True when text is exactly count digits. A shorter text fails at its null, which is no digit, so
// nothing past it is read. With count 0 an empty text passes, which is why ReadYearLine also tests
// for an empty value.
static int DigitsOnly(const wchar_t *text, int count)
{
    for (int i = 0; i < count; i++)
        if (text[i] < L'0' || text[i] > L'9')
            return 0;
    return text[count] == 0;
}

// `year YYYY` or `from YYYY-MM` with a year the settings allow.
static int ReadYearLine(const PlanLine *line, YearPlan *plan, const char **why)
{
    // The range tested below is the settings field's own, but the messages spell out 100 and 2500
    // and have to follow it if it changes.
    const SettingsField *field = FindSettingsField(offsetof(CalendarSettings, year));
    const wchar_t *first = line->count ? line->words[0].text : L"";
    int isYear = wcscmp(first, L"year") == 0, isFrom = wcscmp(first, L"from") == 0;
    if (!isYear && !isFrom)
        return *why = "the plan begins with `year YYYY` or `from YYYY-MM`", 0;
    // A missing or surplus word leaves value empty, which then fails the test of either branch
    // with that branch's message.
    const wchar_t *value = line->count == 2 ? line->words[1].text : L"";
    int year = 0, month = 1;
    if (isYear) {
        if (!DigitsOnly(value, (int)wcslen(value)) || !*value || wcslen(value) > 4)
            return *why = "`year` takes a year from 100 to 2500", 0;
        year = (int)wcstol(value, NULL, 10);
    } else {
        if (wcslen(value) != 7 || value[4] != L'-' || !DigitsOnly(value + 5, 2))
            return *why = "`from` takes YYYY-MM, a year from 100 to 2500 and a month 01 to 12", 0;
        wchar_t digits[5] = {value[0], value[1], value[2], value[3], 0};
        if (!DigitsOnly(digits, 4))
            return *why = "`from` takes YYYY-MM, a year from 100 to 2500 and a month 01 to 12", 0;
        year = (int)wcstol(digits, NULL, 10);
        month = (int)wcstol(value + 5, NULL, 10);
        if (month < 1 || month > 12)
            return *why = "`from` takes YYYY-MM, a year from 100 to 2500 and a month 01 to 12", 0;
    }
    if (year < field->minimum || year > field->maximum)
        return *why = "the year is from 100 to 2500", 0;
    // Twelve pages from any month but January end in the next year: with a maximum of 2500, `from
    // 2500-01` passes and `from 2500-02` is refused.
    if (year + (month > 1) > field->maximum)
        return *why = "the twelve pages from this month run past 2500", 0;
    plan->year = year;
    plan->firstMonth = month;
    return 1;
}

// A decimal from 1 to MaxPlanZoom, digits with at most one point.
static int ReadZoom(const wchar_t *text, double *zoom)
{
    // scale is 0 before the point, 1 right after it, and a tenth of itself with each further
    // digit: `1.5` gives 1, then adds 5 x 0.1. A scale still 1 at the end means `1.`, which is
    // refused, as are `.5` and a second point.
    double value = 0, scale = 0;
    int digits = 0;
    for (const wchar_t *c = text; *c; c++) {
        if (*c == L'.' && scale == 0 && digits) {
            scale = 1;
            continue;
        }
        if (*c < L'0' || *c > L'9' || digits > 12)
            return 0;
        digits++;
        if (scale) {
            scale /= 10;
            value += (*c - L'0') * scale;
        } else {
            value = value * 10 + (*c - L'0');
        }
    }
    if (!digits || scale == 1 || value < 1 || value > MaxPlanZoom)
        return 0;
    *zoom = value;
    return 1;
}

// The photo and the words after it on a cover or month line.
static int ReadPageLine(const PlanLine *line, int isCover, PlanPage *page, const char **why)
{
    if (line->count < 2)
        return *why = isCover ? "`cover` takes the cover's photo" : "a month takes its photo", 0;
    const PlanWord *photo = &line->words[1];
    if (!photo->text[0])
        return *why = "the photo's name is empty", 0;
    if (wcslen(photo->text) >= sizeof page->photo / sizeof page->photo[0])
        return *why = "the photo's name is too long", 0;
    wcscpy(page->photo, photo->text);
    int seen[3] = {0, 0, 0};
    for (int i = 2; i < line->count; i++) {
        const PlanWord *word = &line->words[i];
        // Without a `=` equals is -1 and value is the word's start, still inside text. No key
        // matches such a word, so it is refused below.
        const wchar_t *value = word->text + word->equals + 1;
        const wchar_t *textKey = isCover ? L"text" : L"caption";
        int key = -1;
        // The place of the `=` fixes the key's length, so `focusing=` cannot pass for `focus=`.
        if (word->equals == 5 && wcsncmp(word->text, L"focus", 5) == 0)
            key = 0;
        else if (word->equals == 4 && wcsncmp(word->text, L"zoom", 4) == 0)
            key = 1;
        else if (word->equals == (int)wcslen(textKey) &&
                 wcsncmp(word->text, textKey, wcslen(textKey)) == 0)
            key = 2;
        if (key < 0)
            return *why = isCover ? "a word the plan does not know (the cover takes focus=, "
                                    "zoom= and text=)"
                                  : "a word the plan does not know (a month takes focus=, "
                                    "zoom= and caption=)", 0;
        if (seen[key]++)
            return *why = "the same word twice on the line", 0;
        if (key == 0) {
            size_t length = wcslen(value);
            char spelt[sizeof page->focus];
            CutFocus focus;
            // Copies no more than page->focus can hold, so the strcpy below fits; a text that was
            // cut is refused by its length, not parsed. Characters past ASCII become `?`, since a
            // plain cast could turn one into a letter (U+0163 into `c`).
            for (size_t k = 0; k < length && k + 1 < sizeof spelt; k++)
                spelt[k] = value[k] < 128 ? (char)value[k] : '?';
            spelt[length < sizeof spelt ? length : sizeof spelt - 1] = 0;
            if (length >= sizeof spelt || !ParseCutFocus(spelt, &focus))
                return *why = "focus= takes centre, top, bottom, left, right, X%,Y% (whole "
                              "percents 0-100) or auto", 0;
            strcpy(page->focus, spelt);
        } else if (key == 1) {
            if (!ReadZoom(value, &page->zoom))
                return *why = "zoom= takes a number from 1 to 8, such as 1.5", 0;
        } else {
            size_t limit = isCover ? (size_t)MaxCoverText : (size_t)MaxCaptionLength;
            if (wcslen(value) > limit)
                return *why = isCover ? "the cover's text is at most 200 characters"
                                      : "a caption is at most 120 characters", 0;
            wcscpy(page->caption, value);
        }
    }
    return 1;
}

// A zeroed zoom would lie outside the range ReadZoom keeps, so a page starts at 1. PageLine leaves
// that value out, and it reads back the same.
static void ClearPage(PlanPage *page)
{
    memset(page, 0, sizeof *page);
    page->zoom = 1;
}

// One line of the file, the first line that is not blank or a comment
// being the year's.
static int ReadLine(const PlanLine *line, int *hasYear, YearPlan *plan, const char **why)
{
    if (!line->count)
        return 1;
    if (!*hasYear)
        return *hasYear = ReadYearLine(line, plan, why);
    const wchar_t *first = line->words[0].text;
    if (wcscmp(first, L"year") == 0 || wcscmp(first, L"from") == 0)
        return *why = "the year is named once, on the first line", 0;
    if (wcscmp(first, L"cover") == 0) {
        if (plan->hasCover)
            return *why = "the cover is named twice", 0;
        plan->hasCover = 1;
        return ReadPageLine(line, 1, &plan->cover, why);
    }
    if (!DigitsOnly(first, 2))
        return *why = "a line begins with `cover` or a month's place, 01 to 12", 0;
    // Only two digits and nothing more get this far: `07` gives 7 and so months[6], while a bare
    // `7` was refused above.
    int place = (first[0] - L'0') * 10 + (first[1] - L'0');
    if (place < 1 || place > 12)
        return *why = "a month's place is 01 to 12 (01 the first page)", 0;
    if (plan->given[place - 1])
        return *why = "the month is named twice", 0;
    plan->given[place - 1] = 1;
    return ReadPageLine(line, 0, &plan->months[place - 1], why);
}

// The file's bytes, whole; null after saying why.
static char *ReadWholeFile(const wchar_t *path, DWORD *bytes, char *message, int size)
{
    wchar_t *file = AllocFilePath(path);
    HANDLE handle = CreateFileW(file ? file : path, GENERIC_READ, FILE_SHARE_READ, NULL,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    // Taken before FreePath, which may change the thread's last error.
    DWORD error = GetLastError();
    FreePath(file);
    char reason[512];
    if (handle == INVALID_HANDLE_VALUE) {
        SystemReason(error, reason, sizeof reason);
        FormatText(message, size, "%ls: cannot read the plan (%s)", path, reason);
        return NULL;
    }
    // high is not 0 for a file of 4 GB or more, whose length alone could look small enough.
    DWORD high = 0, length = GetFileSize(handle, &high);
    char *text = NULL;
    if (high || length > MaxPlanBytes)
        FormatText(message, size, "%ls: the plan is larger than a plan can be (1 MB)", path);
    else if (!(text = (char *)HeapAlloc(GetProcessHeap(), 0, length + 1)))
        FormatText(message, size, "%ls: no memory for the plan", path);
    DWORD got = 0;
    if (text && (!ReadFile(handle, text, length, &got, NULL) || got != length)) {
        SystemReason(GetLastError(), reason, sizeof reason);
        FormatText(message, size, "%ls: cannot read the plan (%s)", path, reason);
        HeapFree(GetProcessHeap(), 0, text);
        text = NULL;
    }
    CloseHandle(handle);
    if (text)
        text[length] = 0;
    *bytes = length;
    // The caller frees the text with HeapFree. The null after it is not counted in *bytes.
    return text;
}

// Loads the whole file, then takes each line through SplitLine into words and through ReadLine
// into the plan, stopping at the first mistake. When 0 is returned the plan may be partly filled
// and is not to be used. The line buffers are static, so one call must end before another begins.
int ReadPlanFile(const wchar_t *path, YearPlan *plan, char *message, int size)
{
    memset(plan, 0, sizeof *plan);
    ClearPage(&plan->cover);
    for (PlanPage &page : plan->months)
        ClearPage(&page);
    DWORD bytes = 0;
    char *text = ReadWholeFile(path, &bytes, message, size);
    if (!text)
        return 0;
    static PlanLine line;
    static wchar_t wide[MaxPlanBytes / 2];
    const char *why = NULL;
    int hasYear = 0, number = 0, ok = 1;
    // A UTF-8 byte order mark is skipped, or it would stick to the first word and `year` would not
    // be recognised.
    DWORD at = bytes >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    while (ok && at < bytes) {
        DWORD end = at;
        while (end < bytes && text[end] != '\n')
            end++;
        // Blank and comment lines are counted too, so the number in a message is the line's place
        // in the file.
        number++;
        DWORD length = end > at && text[end - 1] == '\r' ? end - at - 1 : end - at;
        // An empty line skips the call, which returns 0 for a length of 0 just as it does for bad
        // text. Given a length, it adds no null, so the next line does.
        int count = length ? MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text + at,
                                                 (int)length, wide, MaxPlanBytes / 2 - 1)
                           : 0;
        wide[count] = 0;
        if (length && !count)
            ok = 0, why = "the line is not UTF-8 text";
        else if (wcslen(wide) != (size_t)count)
            ok = 0, why = "the line holds a zero character";
        else
            ok = SplitLine(wide, &line, &why) && ReadLine(&line, &hasYear, plan, &why);
        at = end + 1;
    }
    HeapFree(GetProcessHeap(), 0, text);
    if (ok && !hasYear)
        ok = 0, number = number ? number : 1,
        why = "the plan names no year: begin it with `year YYYY` or `from YYYY-MM`";
    if (!ok) {
        FormatText(message, size, "%ls:%d: %s", path, number, why);
        return 0;
    }
    // A month left out shows the photo before it, cut as that one is.
    for (int place = 1; place < 12; place++)
        if (!plan->given[place]) {
            // Going upwards lets a copy be copied on: with 01 and 05 given, 02 takes 01's photo,
            // 03 takes 02's and 04 takes 03's. The caption is not copied, and given stays 0, so
            // PlanText writes no line for these months. Months before the first one given stay
            // without a photo.
            const PlanPage *before = &plan->months[place - 1];
            PlanPage *page = &plan->months[place];
            wcscpy(page->photo, before->photo);
            strcpy(page->focus, before->focus);
            page->zoom = before->zoom;
        }
    return 1;
}

// A word as the reader takes it back: between quotes when it holds a
// blank, a quote, `#` or `=`, or is empty.
static void QuotedWord(const wchar_t *word, int always, wchar_t *out, int size)
{
    int plain = *word && !always;
    for (const wchar_t *c = word; plain && *c; c++)
        plain = *c != L' ' && *c != L'\t' && *c != L'"' && *c != L'#' && *c != L'=';
    int length = 0;
    if (!plain)
        out[length++] = L'"';
    // A pass may need four places: two characters for a doubled quote, the closing quote and the
    // null. Stopping earlier keeps a doubled quote from being cut in half, which would change how
    // the word is read back.
    for (const wchar_t *c = word; *c && length + 3 < size; c++) {
        if (*c == L'"')
            out[length++] = L'"';
        out[length++] = *c;
    }
    if (!plain)
        out[length++] = L'"';
    out[length] = 0;
}

// The page's line after its first word.
static void PageLine(const PlanPage *page, const wchar_t *textKey, wchar_t *out, int size)
{
    // Serves the photo and then the caption, so the photo has to be printed into out before the
    // caption overwrites it.
    static wchar_t quoted[PlanTextSize * 2 + MAX_PATH * 4 + 8];
    QuotedWord(page->photo, 0, quoted, sizeof quoted / sizeof quoted[0]);
    int length = swprintf(out, size, L" %ls", quoted);
    if (page->focus[0])
        length += swprintf(out + length, size - length, L" focus=%hs", page->focus);
    if (page->zoom > 1)
        length += swprintf(out + length, size - length, L" zoom=%g", page->zoom);
    if (page->caption[0]) {
        // Quoted even when plain, as in `caption="Sea"`. The `=` stands before the quote, so
        // SplitLine still finds the key.
        QuotedWord(page->caption, 1, quoted, sizeof quoted / sizeof quoted[0]);
        swprintf(out + length, size - length, L" %ls=%ls", textKey, quoted);
    }
}

// The whole text of the plan, as wide text.
static void PlanText(const YearPlan *plan, wchar_t *text, int size)
{
    static wchar_t line[PlanTextSize * 2 + MAX_PATH * 4 + 64];
    const int lineSize = sizeof line / sizeof line[0];
    int length = swprintf(text, size,
                          L"# kvhost plan: the photo, focus, zoom and caption of each page.\n"
                          L"# Paths are relative to this file's folder; a month left out\n"
                          L"# shows the photo before it. 01 is the first page.\n");
    if (plan->firstMonth > 1)
        length += swprintf(text + length, size - length, L"from %04d-%02d\n", plan->year,
                           plan->firstMonth);
    else
        length += swprintf(text + length, size - length, L"year %d\n", plan->year);
    // A page without a photo has no line: the reader would refuse it.
    if (plan->hasCover && plan->cover.photo[0]) {
        PageLine(&plan->cover, L"text", line, lineSize);
        length += swprintf(text + length, size - length, L"cover%ls\n", line);
    }
    for (int place = 0; place < 12; place++)
        if (plan->given[place] && plan->months[place].photo[0]) {
            PageLine(&plan->months[place], L"caption", line, lineSize);
            length += swprintf(text + length, size - length, L"%02d%ls\n", place + 1, line);
        }
}

int WritePlanFile(const wchar_t *path, const YearPlan *plan, char *message, int size)
{
    static wchar_t text[32 * 1024];
    // UTF-8 takes at most three bytes for each UTF-16 unit (a surrogate pair takes four for its
    // two), so whatever text holds fits.
    static char bytes[sizeof text / sizeof text[0] * 3];
    PlanText(plan, text, sizeof text / sizeof text[0]);
    // With -1 as the length the closing null is converted and counted too, so count - 1 bytes are
    // written below. 0 means the conversion failed.
    int count = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL);
    // The partial is the run's own: made new, never someone's file of that name.
    wchar_t tail[32];
    // Process 1234 gives `.partial-1234`, so two runs writing at the same time use different
    // names.
    swprintf(tail, 32, L".partial-%lu", (unsigned long)GetCurrentProcessId());
    wchar_t *file = AllocFilePath(path);
    wchar_t *partial = file ? AllocJoined(file, tail) : NULL;
    char reason[512];
    if (!partial || count < 1) {
        FreePath(file);
        FreePath(partial);
        return FormatText(message, size, "%ls: the plan's name is too long", path), 0;
    }
    HANDLE handle = CreateFileW(partial, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written = 0, error = GetLastError();
    int ok = handle != INVALID_HANDLE_VALUE;
    if (ok) {
        // Flushed before the move, so that the plan's name is not given to bytes still waiting to
        // reach the disk. A plan already there is left alone until the partial is whole.
        ok = WriteFile(handle, bytes, (DWORD)(count - 1), &written, NULL) &&
             written == (DWORD)(count - 1) && FlushFileBuffers(handle);
        error = GetLastError();
        CloseHandle(handle);
    }
    if (ok) {
        ok = MoveFileExW(partial, file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        error = GetLastError();
    }
    // Deletes only a partial that this run created: when CREATE_NEW failed, a file of that name
    // may be someone else's.
    if (!ok && handle != INVALID_HANDLE_VALUE)
        DeleteFileW(partial);
    FreePath(file);
    FreePath(partial);
    if (!ok) {
        SystemReason(error, reason, sizeof reason);
        FormatText(message, size, "%ls: cannot write the plan (%s)", path, reason);
    }
    return ok;
}

static int IsAbsolute(const wchar_t *path)
{
    // Each test guards the next: path[1] is read only when path[0] is not the null, and path[2]
    // only after a colon.
    return path[0] == L'\\' || path[0] == L'/' ||
           (path[0] && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/'));
}

// Place -1 is the cover, 0 to 11 are the months. The photo's name is put after the plan's folder
// and the result made a full path. Gives 0 when there is no photo or the joined path does not fit
// in out.
int PlanPhotoPath(const wchar_t *planPath, const YearPlan *plan, int place, wchar_t *out, int size)
{
    if (place < -1 || place > 11 || (place < 0 && !plan->hasCover))
        return 0;
    const wchar_t *photo = place < 0 ? plan->cover.photo : plan->months[place].photo;
    if (!photo[0] || size < 1)
        return 0;
    // The plan's folder: all of planPath before its last slash.
    int folder = 0;
    // For `plans\year.txt` folder ends as 6, the length including the slash. With no slash it
    // stays 0 and the photo's name stands alone.
    for (int i = 0; planPath[i]; i++)
        if (planPath[i] == L'\\' || planPath[i] == L'/')
            folder = i + 1;
    if (IsAbsolute(photo))
        folder = 0;
    if (folder + wcslen(photo) + 1 > (size_t)size)
        return 0;
    wmemcpy(out, planPath, folder);
    wcscpy(out + folder, photo);
    for (wchar_t *c = out + folder; *c; c++)
        if (*c == L'/')
            *c = L'\\';
    // Full, so that it names the same file whatever the folder it is opened from.
    static wchar_t full[LongPathSize];
    // On success length leaves out the null, so a length below size has room for it. When the call
    // fails, or the full path is too long for out, out keeps the joined path and the result is
    // still 1.
    DWORD length = GetFullPathNameW(out, LongPathSize, full, NULL);
    if (length && length < (DWORD)size)
        wcscpy(out, full);
    return 1;
}
