// The plan window's repaint timed on photo24.jpg in folder.
#pragma once
#include <string>

// 0 after printing its lines; 1 after saying why it could not.
int BenchPlanRepaint(const std::wstring &folder, int runs);
