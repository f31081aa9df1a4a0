/*
 * A click plays its sound before the receiver is looked up, so it is heard even when no message is
 * sent.
 */
#include "game/policy/message_button.h"

#include "game/common/moves.h"

namespace ov {

void MessageButton::describe(Describe<MessageButton>& d) {
  d.field("Receiver", &MessageButton::Receiver);
  d.field("Method", &MessageButton::Method);
  d.field("Arg", &MessageButton::Arg);
}

void MessageButton::onClick() {
  playClick(world());
  if (GameObject* o = Receiver.get()) world().sendMessage(*o, Method, Value(Arg), true);
}

}  // namespace ov
