#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "engine/services/http_client.h"

namespace wick {

class MainThreadQueue;

// HTTP through libcurl. send() only records and queues the request, so it never waits on the
// network: one worker thread, started with the first request, runs every transfer through curl's
// multi interface, and each completion is posted to a main-thread queue, so onComplete always runs
// on the main thread at a later frame, never inside send().
//
// What is spoken: http:// and https:// only (any other scheme completes as failed), no redirects,
// and for https the peer's certificate and host name are verified against the system's
// certificate store. A POST sends the body's bytes as given (curl labels them as form data unless
// the request sets a Content-Type); a header whose name or value holds a line break refuses the
// request. A reply larger than Options::maxResponseBytes fails the transfer.
//
// Timeouts: a transfer fails when the connection is not made within Options::connectTimeout or
// the whole exchange has not ended within Options::totalTimeout.
//
// Shutdown: the destructor gives transfers still in flight up to Options::shutdownGrace to end, so
// that a form sent just before the program ends still reaches a live server, then wakes the worker
// and joins it. What is still in flight then is abandoned (its onComplete never runs): the
// destructor returns within the grace and a few milliseconds whatever the server does, so a dead
// server never holds up the end of the program. Completions already posted but not yet run stay
// in the queue; they run if it is drained, or are dropped with it.
//
// Threading: construction, send() and destruction on the main thread. onComplete runs on the
// main thread; it is destroyed there too.
class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        std::chrono::milliseconds connectTimeout{5000};
        std::chrono::milliseconds totalTimeout{20000};
        size_t maxResponseBytes = 1u << 20;
        std::chrono::milliseconds shutdownGrace{1000};
    };

    // Completions go to `queue`, the engine's main-thread queue, which must outlive the client.
    explicit CurlHttpClient(MainThreadQueue& queue);
    CurlHttpClient(MainThreadQueue& queue, Options options);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void send(HttpRequest request) override;

    // Requests handed to send() whose completion has not been posted yet.
    [[nodiscard]] size_t inFlight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace wick
