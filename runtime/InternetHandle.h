#pragma once
// Ownership of a WinInet handle (session, connection or request).

#include <wininet.h>

#include "Scoped.h"

using TScopedInternetHandle = TScoped<TNullableHandleTraits<HINTERNET, InternetCloseHandle>>;
