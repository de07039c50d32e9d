/*
 * Sends HTTP requests through the browser and delivers each outcome later through the main-thread
 * queue. send checks the request, moves what must outlive the call into a heap-allocated Pending
 * and gives that to the fetch as userData. onSuccess or onError turns the answer into an
 * HttpResponse, and finish posts it and frees the Pending. Refused requests take the same way out
 * through finish.
 */
#include "engine/backends/web/web_http_client.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/main_thread_queue.h"

namespace wick {
namespace {

// One exchange in flight: what the browser's callbacks need, freed when it ends.
struct Pending {
    std::function<void(const HttpResponse&)> onComplete;
    std::weak_ptr<MainThreadQueue> queue;
    std::weak_ptr<int> alive;
    std::string body;                 // the browser reads it when the exchange starts
    std::vector<std::string> headers; // name, value, name, value...
};

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Hands the outcome to the main-thread queue and frees the exchange.
void finish(Pending* pending, HttpResponse response) {
    // Owned from here on, so the early return frees the exchange as well.
    std::unique_ptr<Pending> owned(pending);
    auto queue = owned->queue.lock();
    if (!queue || owned->alive.expired() || !owned->onComplete)
        return;
    // The client may be destroyed between the post and the frame that runs this, hence the second
    // look at `alive`.
    queue->post([done = std::move(owned->onComplete), alive = owned->alive, r = std::move(response)] {
        if (!alive.expired())
            done(r);
    });
}

void onSuccess(emscripten_fetch_t* fetch) {
    HttpResponse r;
    r.succeeded = true;
    r.statusCode = fetch->status;
    if (fetch->data && fetch->numBytes > 0)
        r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    // The body was copied and userData is read before the close, because the fetch must not be
    // touched after it.
    auto* pending = static_cast<Pending*>(fetch->userData);
    emscripten_fetch_close(fetch);
    finish(pending, std::move(r));
}

// A 404 with a page thus completes as succeeded, with status 404 and the page as body; status 0
// completes as failed with an error text and no body.
void onError(emscripten_fetch_t* fetch) {
    HttpResponse r;
    // A status means the server answered (an error page is an answer); none means the browser
    // could not make or was not allowed the exchange.
    r.succeeded = fetch->status != 0;
    r.statusCode = fetch->status;
    if (r.succeeded && fetch->data && fetch->numBytes > 0)
        r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    if (!r.succeeded)
        r.error = std::string("the browser could not reach ") + fetch->url +
                  (fetch->statusText[0] ? std::string(": ") + fetch->statusText : std::string());
    auto* pending = static_cast<Pending*>(fetch->userData);
    emscripten_fetch_close(fetch);
    finish(pending, std::move(r));
}

} // namespace

WebHttpClient::WebHttpClient(std::shared_ptr<MainThreadQueue> queue) : m_queue(std::move(queue)) {}

WebHttpClient::~WebHttpClient() = default;

void WebHttpClient::send(HttpRequest request) {
    // Comes first because the callback and the body are moved out of the request further down.
    recordSent(request);
    auto pending = std::make_unique<Pending>();
    pending->onComplete = std::move(request.onComplete);
    pending->queue = m_queue;
    pending->alive = m_alive;

    // rfind from position 0 can match only at the start, so this is a prefix test, and it is
    // case-sensitive.
    const bool webAddress = request.url.rfind("http://", 0) == 0 || request.url.rfind("https://", 0) == 0;
    bool headersOk = true;
    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
        // A line break could end the header early and let the rest pass for another one.
        headersOk = headersOk && !hasLineBreak(name) && !hasLineBreak(value);
        hasContentType = hasContentType || strcasecmp(name.c_str(), "Content-Type") == 0;
    }
    if (!webAddress || !headersOk || hasLineBreak(request.url)) {
        logOnce(LogLevel::Warn, "Http", "refused a request the browser must not send: " + request.url);
        HttpResponse r;
        r.error = webAddress ? "a header or the address holds a line break" : "only http:// and https:// are spoken";
        // Going through finish keeps the promise that onComplete never runs inside send.
        finish(pending.release(), std::move(r));
        return;
    }

    const bool post = request.method == HttpRequest::Method::Post;
    pending->body = std::move(request.body);
    for (auto& [name, value] : request.headers) {
        pending->headers.push_back(name);
        pending->headers.push_back(value);
    }
    if (post && !hasContentType) {
        pending->headers.emplace_back("Content-Type");
        pending->headers.emplace_back("application/x-www-form-urlencoded");
    }
    // The pointers are taken only once all the strings are in place, since a growing vector moves
    // its strings and would leave earlier pointers dangling.
    std::vector<const char*> headerList;
    for (const auto& h : pending->headers)
        headerList.push_back(h.c_str());
    // The null marks the end of the list: one header gives name, value, null.
    headerList.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = kTimeoutMilliseconds;
    attr.requestHeaders = headerList.data(); // copied by emscripten_fetch
    if (post) {
        // Points into the Pending, not the request, which is gone when send returns. A GET sends
        // no body even if one was set.
        attr.requestData = pending->body.data();
        attr.requestDataSize = pending->body.size();
    }
    attr.onsuccess = onSuccess;
    attr.onerror = onError;
    // From here the callbacks own the Pending. Releasing does not move it, so the body pointer
    // above stays valid until finish frees it.
    attr.userData = pending.release();
    emscripten_fetch(&attr, request.url.c_str());
}

} // namespace wick
