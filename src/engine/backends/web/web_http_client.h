#pragma once

#include <memory>

#include "engine/services/http_client.h"

namespace wick {

class MainThreadQueue;

// HTTP through the browser's fetch machinery (emscripten_fetch). send() only records the request
// and hands it to the browser, so it never waits on the network; the browser runs the exchange and
// its end is posted to the main-thread queue, so onComplete runs on the main thread at a later
// frame, never inside send(), as with the desktop client.
//
// What is spoken: http:// and https:// only (any other address completes as failed); a POST sends
// the body's bytes as given, labelled as form data unless the request sets a Content-Type, which
// keeps it a request the browser sends across origins without asking first (the server must still
// allow the page's origin: CORS). A header whose name or value holds a line break refuses the
// request. The browser applies its own rules on top (certificates, redirects, mixed content).
// A reply with an HTTP status completes as succeeded with that status; a transfer the browser
// refuses or cannot make (no server, a CORS refusal, the timeout) completes as failed.
//
// Shutdown: a page does not end the way a program does; requests still in flight when the client
// is destroyed complete into nothing (their onComplete never runs).
//
// Threading: main thread only (a browser build has no other).
class WebHttpClient final : public HttpClient {
public:
    static constexpr unsigned kTimeoutMilliseconds = 20000;

    // Completions go to `queue`, the engine's main-thread queue.
    explicit WebHttpClient(std::shared_ptr<MainThreadQueue> queue);
    ~WebHttpClient() override;
    WebHttpClient(const WebHttpClient&) = delete;
    WebHttpClient& operator=(const WebHttpClient&) = delete;

    void send(HttpRequest request) override;

private:
    std::shared_ptr<MainThreadQueue> m_queue;
    // Expires with the client, so that a late answer finds nothing to call.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace wick
