#pragma once
// A component's hold on another that announces its changes (skin data, an action): the
// holder hears of every change and of the other's end, and the link is removed with the
// holder. T offers AddChangeLink(callable taking T*, null when T is being freed) answering a
// cookie, and RemoveChangeLink(cookie).

#include <functional>
#include <utility>

template <class T>
class TFollowLink {
public:
    // changed runs after Set, after each change of the followed object, and with null when the
    // followed object is being freed.
    explicit TFollowLink(std::function<void(T* followed)> changed) : FChanged(std::move(changed)) {}
    ~TFollowLink()
    {
        if (FFollowed != nullptr)
            FFollowed->RemoveChangeLink(FCookie);
    }
    TFollowLink(const TFollowLink&) = delete;
    TFollowLink& operator=(const TFollowLink&) = delete;

    T* Get() const { return FFollowed; }
    void Set(T* followed)
    {
        if (FFollowed != nullptr)
            FFollowed->RemoveChangeLink(FCookie);
        FFollowed = followed;
        if (FFollowed != nullptr)
            FCookie = FFollowed->AddChangeLink([this](T* changed) {
                if (changed == nullptr)
                    FFollowed = nullptr;
                FChanged(changed);
            });
        FChanged(FFollowed);
    }

private:
    std::function<void(T*)> FChanged;
    T* FFollowed = nullptr;
    int FCookie = 0;
};
