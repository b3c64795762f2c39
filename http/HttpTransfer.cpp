#include "HttpTransfer.h"

#include "Handle.h"
#include "InternetHandle.h"

void THTTPTransfer::CloseHandles()
{
    // Whoever takes a handle out of its slot first owns it, and closes it here.
    const TScopedHandle file(LocalFile.exchange(INVALID_HANDLE_VALUE));
    for (std::atomic<HINTERNET>* slot : {&Request, &Connection, &Internet})
        const TScopedInternetHandle internet(slot->exchange(nullptr));
}
