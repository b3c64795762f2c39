#pragma once
// Events: bound callables with the raising object first. An empty event does nothing.

#include <functional>

class TComponent;

using TNotifyEvent = std::function<void(TComponent* Sender)>;
// Answers through CanClose, which arrives true.
using TCloseQueryEvent = std::function<void(TComponent* Sender, bool& CanClose)>;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
// Answers through Action, which arrives caHide.
using TCloseEvent = std::function<void(TComponent* Sender, TCloseAction& Action)>;
