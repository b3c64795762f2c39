#pragma once
// One use of the socket library: started with the object, ended with it. Whoever may still
// receive from the library (a client, a lookup given up but not yet answered) holds one.

#include <winsock2.h>

class TWinsockSession {
public:
    TWinsockSession()
    {
        WSADATA data;
        FStarted = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~TWinsockSession()
    {
        if (FStarted)
            WSACleanup();
    }
    TWinsockSession(const TWinsockSession&) = delete;
    TWinsockSession& operator=(const TWinsockSession&) = delete;

private:
    bool FStarted = false;
};
