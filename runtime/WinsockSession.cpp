/*
 * Starts Winsock 2.2 with the object and cleans up only if that start succeeded.
 */
#include "WinsockSession.h"

#include <winsock2.h>

TWinsockSession::TWinsockSession()
{
    WSADATA data;
    FStarted = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

TWinsockSession::~TWinsockSession()
{
    if (FStarted)
        WSACleanup();
}
