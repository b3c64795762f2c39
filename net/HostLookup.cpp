#include "HostLookup.h"

#include <algorithm>
#include <cstring>

#include "Exceptions.h"

namespace {
const UINT WM_HOST_FOUND = WM_APP + 1;

// Lookups given up before their answer. Never freed as a whole: at the end of the process the
// platform may still write into the buffers of the ones that are left.
std::vector<std::unique_ptr<THostLookup>>& AbandonedLookups()
{
    static auto* lookups = new std::vector<std::unique_ptr<THostLookup>>;
    return *lookups;
}
} // namespace

THostLookup::THostLookup(const std::string& host, TAnswer answer)
    : FAnswer(std::move(answer)), FHostEntry(MAXGETHOSTSTRUCT), FWindow([this](UINT message, WPARAM, LPARAM lParam) {
          if (message != WM_HOST_FOUND || FAnswered)
              return false;
          AnswerArrived(lParam);
          return true;
      })
{
    if (WSAAsyncGetHostByName(FWindow.Handle(), WM_HOST_FOUND, host.c_str(), FHostEntry.data(),
                              static_cast<int>(FHostEntry.size()))
        == nullptr)
        throw EOSError(static_cast<unsigned long>(WSAGetLastError()), "Cannot start the name lookup");
}

THostLookup::~THostLookup() = default;

void THostLookup::Abandon(std::unique_ptr<THostLookup> lookup)
{
    if (lookup == nullptr || lookup->FAnswered)
        return;
    lookup->FAnswer = nullptr;
    AbandonedLookups().push_back(std::move(lookup));
}

size_t THostLookup::AbandonedCount()
{
    return AbandonedLookups().size();
}

void THostLookup::AnswerArrived(LPARAM result)
{
    FAnswered = true;
    if (!FAnswer) {
        // Given up: the platform is done with the buffer, so the lookup can go. This frees the
        // object whose window is handling this message; nothing of it is touched afterwards.
        auto& lookups = AbandonedLookups();
        const auto self = std::find_if(lookups.begin(), lookups.end(),
                                       [this](const std::unique_ptr<THostLookup>& lookup) { return lookup.get() == this; });
        if (self != lookups.end())
            lookups.erase(self);
        return;
    }
    int error = WSAGETASYNCERROR(result);
    uint32_t address = 0;
    const auto* entry = reinterpret_cast<const hostent*>(FHostEntry.data());
    if (error == 0 && (entry->h_addrtype != AF_INET || entry->h_length != 4 || entry->h_addr_list == nullptr
                       || entry->h_addr_list[0] == nullptr))
        error = WSANO_DATA;
    if (error == 0)
        std::memcpy(&address, entry->h_addr_list[0], sizeof(address));
    const TAnswer answer = FAnswer;
    answer(error, address);
}
