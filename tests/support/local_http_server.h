#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A real HTTP server (cpp-httplib) on 127.0.0.1 and a free port, serving on threads of its own
// from construction to destruction. It keeps every request it gets and answers each with 200
// "ok", or holds the answers back while a test wants a slow server. With a certificate and key
// it speaks https instead.
class LocalHttpServer {
public:
    struct Received {
        std::string method;
        std::string path;
        std::string body; // the raw bytes as they arrived
        std::string contentType;
        // The body decoded as form data by the server library, fields in their order.
        std::vector<std::pair<std::string, std::string>> fields;
    };

    LocalHttpServer();
    LocalHttpServer(const std::string& certFile, const std::string& keyFile);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // 0 when it could not listen.
    [[nodiscard]] int port() const;
    // "http://127.0.0.1:PORT" (or https).
    [[nodiscard]] std::string base() const;

    // Called with each request as it arrives, on one of the server's threads, one call at a time.
    // Set before the first request.
    void setOnRequest(std::function<void(const Received&)> onRequest);

    // Until releaseAnswers(), every request is kept at once but answered only then.
    void holdAnswers();
    void releaseAnswers();
    // Answers every later request with `status` (and a short text) instead of 200 "ok".
    void answerWith(int status);

    // Waits until at least `n` requests have arrived or `timeout` has passed; returns what
    // arrived by then.
    std::vector<Received> waitForRequests(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    [[nodiscard]] std::vector<Received> received() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A port on 127.0.0.1 that takes connections and never reads or answers them, as a hung server
// would. Closed at destruction.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] std::string base() const;

private:
    int m_fd = -1;
    int m_port = 0;
};

// A port on 127.0.0.1 whose listener's accept queue is full, so that a new connection is never
// made: its handshake goes unanswered, as with a server behind a network that drops packets.
// Closed at destruction.
class UnansweredListener {
public:
    UnansweredListener();
    ~UnansweredListener();
    UnansweredListener(const UnansweredListener&) = delete;
    UnansweredListener& operator=(const UnansweredListener&) = delete;
    // 0 when the queue could not be filled.
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] std::string base() const;

private:
    int m_fd = -1;
    int m_filler = -1; // the connection that fills the queue
    int m_port = 0;
};

// A port on 127.0.0.1 where nothing listens (connections are refused).
[[nodiscard]] int closedPort();

} // namespace testing_support
