#include "engine/backends/null/offline_http_client.h"

#include "engine/base/log.h"

namespace wick {

void OfflineHttpClient::send(HttpRequest request) {
    recordSent(request);
    logOnce(LogLevel::Info, "Http", "no network client in this build; requests are recorded only");
    if (!request.onComplete)
        return;
    // Like a real exchange, the answer comes later on the main thread, never inside send().
    auto done = std::move(request.onComplete);
    auto fail = [done = std::move(done)] {
        HttpResponse r;
        r.error = "offline";
        done(r);
    };
    m_queue.post(std::move(fail));
}

} // namespace wick
