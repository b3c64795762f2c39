#pragma once
// The result a modal window closes with. The values are the platform's dialog button ids, so
// a message box's answer reads as a modal result too.

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
};
