#include "HttpTransfer.h"

void THTTPTransfer::CloseHandles()
{
    const HANDLE file = LocalFile.exchange(INVALID_HANDLE_VALUE);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    for (std::atomic<HINTERNET>* handle : {&Request, &Connection, &Internet}) {
        const HINTERNET open = handle->exchange(nullptr);
        if (open != nullptr)
            InternetCloseHandle(open);
    }
}
