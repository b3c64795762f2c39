#pragma once
// A component that carries server credentials. They are stored only together, in the
// scrambled "LInfo" form, and only when one of them is set.

#include <string>

#include "Component.h"

class TStream;

class TupLoginComponent : public TComponent {
    VOKARO_CLASS_NAME(TupLoginComponent)
public:
    explicit TupLoginComponent(TComponent* owner) : TComponent(owner) {}

    std::string HTTPUsername;
    std::string HTTPPassword;

    // Whether "LInfo" is stored at all.
    bool LoginInfoStored() const { return !HTTPUsername.empty() || !HTTPPassword.empty(); }
    void WriteLoginInfo(TStream& stream) const;
    // False, with the credentials unchanged, when the stream ends inside the record.
    bool ReadLoginInfo(TStream& stream);
};
