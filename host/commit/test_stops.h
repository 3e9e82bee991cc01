// The tests' stops, each counted through the process: where the variable
// KVHOST_TEST_STOP_AT (a commit's steps) or KVHOST_TEST_STOP_SWEEP_AT (the
// things a sweep has undone) says N, the Nth call ends the process
// outright with TestStopExit, no clean-up, as a kill would.
#pragma once

enum { StopInCommit = 0, StopInSweep = 1, TestStopExit = 137 };
void TestStopPoint(int where);
