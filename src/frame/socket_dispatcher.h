#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/dispatcher_base.h"

using Bytes = std::vector<std::uint8_t>;

// Server messages by key: "Message" + the command number ("Message2002") with the body,
// and "OffLineLogin" with no buffer (a null pointer).
class SocketDispatcher : public DispatcherBase<SocketDispatcher, const Bytes*, std::string> {
  public:
    void Dispatch(const std::string& protoCode, const Bytes* buffer) {
        DispatcherBase::Dispatch(protoCode, buffer);
    }
    void Dispatch(const std::string& protoCode) { DispatcherBase::Dispatch(protoCode, nullptr); }
};
