/*
 * Makes the int queue before the component that drains it.
 */
#include "core/thread_messages.h"

#include "core/driver.h"

Handle<ThreadsMsgPoll> ThreadsMsgPoll::Isntance() {
    MultiThreadMsgMgr<int>::Instance();
    return Driver<ThreadsMsgPoll>();
}
