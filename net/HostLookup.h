#pragma once
// An asynchronous name lookup that answers through the message loop of the calling thread.
//
// The platform writes the answer into a buffer of the caller's. Cancelling does not reliably
// stop that write (under Wine the cancel reports success and the buffer is written all the
// same), so a lookup is never cancelled: a lookup given up while it runs is kept, with its
// buffer and window, until its answer has arrived, and only then freed.

#include <winsock2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MessageWindow.h"
#include "WinsockSession.h"

class THostLookup {
public:
    // error: 0 or the socket library's error; address: the first IPv4 address, network order.
    using TAnswer = std::function<void(int error, uint32_t address)>;

    // Starts looking up host; answer runs from the message loop, never from here. Raises
    // EOSError when the lookup cannot start.
    THostLookup(const std::string& host, TAnswer answer);
    ~THostLookup();
    THostLookup(const THostLookup&) = delete;
    THostLookup& operator=(const THostLookup&) = delete;

    // Gives up a lookup: its answer is dropped, and it frees itself once that answer arrives.
    static void Abandon(std::unique_ptr<THostLookup> lookup);
    // How many given-up lookups still wait for their answer.
    static size_t AbandonedCount();

private:
    void AnswerArrived(LPARAM result);

    TWinsockSession FWinsock;
    TAnswer FAnswer;
    std::vector<char> FHostEntry;
    bool FAnswered = false;
    TMessageWindow FWindow;
};
