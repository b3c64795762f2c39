/*
 * Traits for TScoped over a Winsock SOCKET: INVALID_SOCKET is the empty value, and closing calls
 * closesocket.
 */
#pragma once
// Ownership of a socket.

#include <winsock2.h>

#include "Scoped.h"

struct TSocketTraits {
    using THandle = SOCKET;
    static THandle Null() { return INVALID_SOCKET; }
    static bool IsValid(THandle socket) { return socket != INVALID_SOCKET; }
    static void Close(THandle socket) { closesocket(socket); }
};

using TScopedSocket = TScoped<TSocketTraits>;
