// Classic dialog templates: a header, then the items, each aligned to 4
// bytes; strings are UTF-16, and a leading 0xFFFF marks an ordinal instead.
#include "tests/support/dialog_template.h"

struct Reader {
    const BYTE *start, *at, *end;
    bool ok;
};

static WORD Word(Reader *r)
{
    if (r->at + 2 > r->end) {
        r->ok = false;
        return 0;
    }
    WORD w = (WORD)(r->at[0] | r->at[1] << 8);
    r->at += 2;
    return w;
}

static DWORD Dword(Reader *r)
{
    DWORD low = Word(r);
    return low | (DWORD)Word(r) << 16;
}

static std::wstring String(Reader *r)
{
    std::wstring s;
    for (WORD c = Word(r); r->ok && c; c = Word(r))
        s += (wchar_t)c;
    return s;
}

static const wchar_t *StandardClass(WORD atom)
{
    static const wchar_t *names[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar",
                                     L"ComboBox"};
    return atom >= 0x80 && atom <= 0x85 ? names[atom - 0x80] : L"?";
}

// A name or an ordinal; ordinals come back as "#n" unless they are classes.
static std::wstring NameOrOrdinal(Reader *r, bool isClass)
{
    if (r->at + 2 <= r->end && r->at[0] == 0xFF && r->at[1] == 0xFF) {
        Word(r);
        WORD ordinal = Word(r);
        return isClass ? StandardClass(ordinal) : L"#" + std::to_wstring(ordinal);
    }
    return String(r);
}

static void Align(Reader *r)
{
    r->at += (r->at - r->start) & 3 ? 4 - ((r->at - r->start) & 3) : 0;
}

bool ParseDialogTemplate(const void *data, DWORD size, TemplateDialog *dialog)
{
    Reader r = {(const BYTE *)data, (const BYTE *)data, (const BYTE *)data + size, true};
    dialog->style = Dword(&r);
    if (HIWORD(dialog->style) == 0xFFFF)
        return false;   // extended template
    dialog->exStyle = Dword(&r);
    int count = Word(&r);
    dialog->x = (short)Word(&r);
    dialog->y = (short)Word(&r);
    dialog->width = (short)Word(&r);
    dialog->height = (short)Word(&r);
    NameOrOrdinal(&r, false);   // menu
    NameOrOrdinal(&r, false);   // class
    dialog->caption = String(&r);
    dialog->pointSize = 0;
    dialog->fontFace.clear();
    if (dialog->style & DS_SETFONT) {
        dialog->pointSize = Word(&r);
        dialog->fontFace = String(&r);
    }
    dialog->items.clear();
    for (int i = 0; i < count && r.ok; i++) {
        TemplateItem item;
        Align(&r);
        item.style = Dword(&r);
        item.exStyle = Dword(&r);
        item.x = (short)Word(&r);
        item.y = (short)Word(&r);
        item.width = (short)Word(&r);
        item.height = (short)Word(&r);
        item.id = Word(&r);
        item.className = NameOrOrdinal(&r, true);
        item.caption = NameOrOrdinal(&r, false);
        r.at += Word(&r);   // creation data
        dialog->items.push_back(item);
    }
    return r.ok && r.at <= r.end;
}

bool LoadDialogTemplate(HMODULE module, const char *name, TemplateDialog *dialog)
{
    HRSRC found = FindResourceA(module, name, (LPCSTR)RT_DIALOG);
    if (!found)
        return false;
    HGLOBAL loaded = LoadResource(module, found);
    const void *data = loaded ? LockResource(loaded) : NULL;
    return data && ParseDialogTemplate(data, SizeofResource(module, found), dialog);
}
