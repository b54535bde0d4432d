#include "platform/sdk_messages.h"

#include <mutex>

#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "platform/sdk_call_back.h"

namespace {

struct Message {
    std::string method;
    std::string argument;
};

class MessageQueue {
public:
    MessageQueue() {
        App::On(Phase::Poll, [this] {
            for (const Message& message : TakeAll()) Guarded([&] { Deliver(message); });
        });
    }

    void Push(Message message) {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(message));
    }

private:
    std::vector<Message> TakeAll() {
        const std::lock_guard lock(mutex_);
        return std::exchange(waiting_, {});
    }

    static void Deliver(const Message& message) {
        const Handle<SdkCallBack> receiver = SceneObject::FindComponent<SdkCallBack>();
        if (!receiver) return Log::Warning("the scene has no SdkCallBack to hear \"{}\"", message.method);
        receiver->Receive(message.method, message.argument);
    }

    std::mutex mutex_;
    std::vector<Message> waiting_;
};

}  // namespace

void Platform::PostSdkMessage(std::string method, std::string argument) {
    Service<MessageQueue>().Push({std::move(method), std::move(argument)});
}

void Platform::PostSdkResult(std::string_view tag, int code) {
    PostSdkMessage("OnSDKCallback", Json(Json::Members{{"callbackType", tag}, {"code", code}, {"data", ""}}).Dump());
}

void Platform::OpenSdkMessages() { Service<MessageQueue>(); }
