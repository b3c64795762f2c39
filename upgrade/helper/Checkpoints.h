#pragma once
// Points at which a test harness may hold the helper, to end it there and look at the files.
// The harness names two events in the environment variable VOKARO_UPGRADER_CHECKPOINTS:
// "<name>.reached" is set at each point and "<name>.go" lets the helper go on. Without the
// variable, or without both events, the points pass unseen.

void OpenCheckpoints();
void PassCheckpoint();
