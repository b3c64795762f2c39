#pragma once
// Raises an event through a copy of its handler: a handler that frees the object the event
// belongs to then still runs to its end.

#include <utility>

template <typename Event, typename... Args>
void RaiseEvent(const Event& event, Args&&... args)
{
    if (!event)
        return;
    const Event handler = event;
    handler(std::forward<Args>(args)...);
}
