#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wick {

struct HttpResponse {
    bool succeeded = false; // the exchange completed (any status)
    long statusCode = 0;
    std::string body;
    std::string error; // transport error text when !succeeded
};

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::string body; // sent as is
    std::vector<std::pair<std::string, std::string>> headers;
    // Runs on the main thread when the exchange ends, whatever the outcome. It must not touch a
    // scene that may be gone by then.
    std::function<void(const HttpResponse&)> onComplete;
};

// Sends requests on a worker and reports on the main thread.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual void send(HttpRequest request) = 0;

    struct SentRequest {
        std::string method;
        std::string url;
        std::string body;
    };
    // Every request handed to send() so far, in order (for a script `dump` and tests).
    [[nodiscard]] const std::vector<SentRequest>& sentRequests() const { return m_sent; }

protected:
    void recordSent(const HttpRequest& r) {
        m_sent.push_back({r.method == HttpRequest::Method::Post ? "POST" : "GET", r.url, r.body});
    }

private:
    std::vector<SentRequest> m_sent;
};

} // namespace wick
