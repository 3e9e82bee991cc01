// Reading a classic (not extended) dialog template resource, so that tests
// can check what the resource compiler made of the template.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct TemplateItem {
    DWORD style, exStyle;
    int x, y, width, height;
    WORD id;
    std::wstring className;   // standard classes by name: "Button", "Edit" ...
    std::wstring caption;
};

struct TemplateDialog {
    DWORD style, exStyle;
    int x, y, width, height;
    std::wstring caption;
    int pointSize;
    std::wstring fontFace;
    std::vector<TemplateItem> items;
};

// Parses the template; false for an extended or damaged one.
bool ParseDialogTemplate(const void *data, DWORD size, TemplateDialog *dialog);
// Finds, loads and parses a dialog template resource of a module.
bool LoadDialogTemplate(HMODULE module, const char *name, TemplateDialog *dialog);
