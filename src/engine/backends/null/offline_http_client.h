#pragma once

#include "engine/base/main_thread_queue.h"
#include "engine/services/http_client.h"

namespace wick {

// Used where no network client is built in: records the request and completes it as failed, on
// the main thread at the next frame.
class OfflineHttpClient final : public HttpClient {
public:
    // Failed answers are posted to `mainQueue`, which must outlive the client.
    explicit OfflineHttpClient(MainThreadQueue& mainQueue) : m_queue(mainQueue) {}
    void send(HttpRequest request) override;

private:
    MainThreadQueue& m_queue;
};

} // namespace wick
