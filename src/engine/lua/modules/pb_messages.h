#pragma once

#include "engine/lua/stack.h"

namespace google::protobuf {
class Message;
}

namespace Lua {

/// Sets the fields that the table at `index` holds. Throws, naming the field, for a value that does not fit.
void FillMessage(Stack stack, int index, google::protobuf::Message& message);
/// Pushes a table of the message's fields.
void PushMessage(Stack stack, const google::protobuf::Message& message);

}  // namespace Lua
