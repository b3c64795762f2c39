#pragma once
// One use of the socket library: started with the object, ended with it. Whoever may still
// receive from the library (a client, a lookup given up but not yet answered, a one-off query)
// holds one. The header leaves the socket headers out, so that it can follow <windows.h>.

class TWinsockSession {
public:
    TWinsockSession();
    ~TWinsockSession();
    TWinsockSession(const TWinsockSession&) = delete;
    TWinsockSession& operator=(const TWinsockSession&) = delete;

    bool Started() const { return FStarted; }

private:
    bool FStarted = false;
};
