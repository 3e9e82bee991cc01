// The fault and hang guard of the robustness tests. A host that loads the
// plug-in loses the user's work on any crash, so here a crash ends the test
// program at once with the case that caused it, instead of being survived:
// - an access to a registered fence (the inaccessible pages around a host
//   image) is reported as a stray read or write, even when some library code
//   on the way would have caught it;
// - any other exception that nobody handles is reported as a crash;
// - a guarded call that has not returned after the hang limit (generous,
//   KV_ROBUST_HANG_SECONDS, default 120) is reported as a hang.
// Each ends the program with exit code 97 (fault) or 96 (hang).
#pragma once
#include "tests/support/guarded_dib.h"

void InstallRobustGuard();

// The label printed with a fault or hang; copied, so a temporary will do.
void SetRobustCase(const char *label);
const char *RobustCase();

// Fences of the block count as outside the image while it is registered.
void FenceGuardedBlock(const GuardedBlock *block);
void UnfenceGuardedBlock(const GuardedBlock *block);

// Brackets one call into the plug-in for the hang limit.
void BeginGuardedCall();
void EndGuardedCall();
