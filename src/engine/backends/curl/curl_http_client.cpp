/*
 * Carries each request as one owned transfer object from the main thread to a worker and back as a
 * posted completion. send() puts the transfer in a queue guarded by the mutex; the worker's loop
 * configures it, adds it to curl's multi handle and keeps it in a map until curl reports it done,
 * when finish() builds the response and posts it. The in-flight count rises in send() and falls in
 * finish(), and the destructor waits on it before telling the worker to stop. The map takes no
 * lock, because the destructor touches it only after joining the worker.
 */
#include "engine/backends/curl/curl_http_client.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/base/main_thread_queue.h"

namespace wick {

namespace {

// How long the worker sleeps with nothing to do; new requests and shutdown wake it at once.
constexpr int kIdleWaitMs = 1000;

// Must run before the first multi handle is made, so the constructor calls it. A failure is logged
// and not tried again, since the lambda still returns normally.
void initCurlOnce() {
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        // Never cleaned up: libcurl's global state lives for the process, and a name lookup that an
        // abandoned transfer left running may still use it at exit.
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            logError("Http", "libcurl could not be initialised");
    });
}

// A CR or LF inside a header would end its line early and turn the rest into a header of its own.
bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

const char* methodName(HttpRequest::Method m) { return m == HttpRequest::Method::Post ? "POST" : "GET"; }

// The response moves into the closure, so it outlives the transfer it came from. Without a
// callback nothing is posted.
void postCompletion(MainThreadQueue& queue, std::function<void(const HttpResponse&)> done, HttpResponse response) {
    if (!done)
        return;
    queue.post([done = std::move(done), response = std::move(response)] { done(response); });
}

} // namespace

struct CurlHttpClient::Impl {
    // Curl keeps raw pointers into this object (error buffer, body, write target), so its address
    // must not change while the easy handle exists. It is therefore uncopyable and handed around
    // by unique_ptr.
    struct Transfer {
        HttpRequest request;
        MainThreadQueue* queue = nullptr;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string received;
        size_t maxBytes = 0;
        bool tooLarge = false;
        std::string failure; // set when the transfer could not be started
        char curlError[CURL_ERROR_SIZE] = {};

        Transfer() = default;
        Transfer(const Transfer&) = delete;
        Transfer& operator=(const Transfer&) = delete;
        // The easy handle goes first because it still refers to the header list. It must already
        // be off the multi handle by then.
        ~Transfer() {
            if (easy)
                curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
        }
    };

    Options options;
    MainThreadQueue* queue = nullptr; // where completions go
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::condition_variable settled;                // notified when inFlight drops
    std::deque<std::unique_ptr<Transfer>> incoming; // guarded by mutex
    bool stopping = false;                          // guarded by mutex
    // The worker's own; the destructor takes them over once the worker has ended.
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
    // Atomic so that inFlight() can read it without the mutex; changes are still made under the
    // mutex so that the destructor's wait cannot miss one.
    std::atomic<size_t> inFlight{0};
    std::thread worker;

    static size_t onData(char* data, size_t size, size_t count, void* user);
    bool configure(Transfer& t);
    void finish(std::unique_ptr<Transfer> t, CURLcode result);
    void run();
};

size_t CurlHttpClient::Impl::onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A reply of exactly maxBytes passes. With the default limit of 1,048,576, a 1,000-byte chunk
    // arriving after 1,048,000 bytes would make 1,049,000 and is refused whole.
    if (t->received.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0; // anything but n ends the transfer
    }
    t->received.append(data, n);
    return n;
}

bool CurlHttpClient::Impl::configure(Transfer& t) {
    const HttpRequest& r = t.request;
    for (const auto& [name, value] : r.headers) {
        if (hasLineBreak(name) || hasLineBreak(value)) {
            t.failure = "a header holds a line break";
            return false;
        }
        std::string line = name;
        line.append(": ").append(value);
        t.headers = curl_slist_append(t.headers, line.c_str());
    }
    // Longer bodies would first wait for the server's go-ahead, which costs a round trip or a
    // second with servers that never give it.
    t.headers = curl_slist_append(t.headers, "Expect:");
    t.easy = curl_easy_init();
    if (!t.easy || !t.headers) {
        t.failure = "libcurl could not create a transfer";
        return false;
    }
    CURL* e = t.easy;
    bool ok = true;
    // After the first refusal the remaining options are skipped. The value goes through a C
    // variadic call, so its type must be exactly what the option expects, hence the L suffixes and
    // casts.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(e, option, value) == CURLE_OK; };
    set(CURLOPT_ERRORBUFFER, t.curlError);
    set(CURLOPT_URL, r.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // Abandoning a transfer must not wait for a name lookup that is still running.
    set(CURLOPT_QUICK_EXIT, 1L);
#endif
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_USERAGENT, "Fablewick");
    set(CURLOPT_HTTPHEADER, t.headers);
    set(CURLOPT_WRITEFUNCTION, &Impl::onData);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
    if (r.method == HttpRequest::Method::Post) {
        set(CURLOPT_POST, 1L);
        // The body's bytes exactly, zeros included; it lives in the transfer until it ends.
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        set(CURLOPT_POSTFIELDS, r.body.data());
    } else {
        set(CURLOPT_HTTPGET, 1L);
    }
    if (!ok)
        t.failure = "libcurl refused an option";
    return ok;
}

void CurlHttpClient::Impl::finish(std::unique_ptr<Transfer> t, CURLcode result) {
    HttpResponse response;
    if (t->easy)
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
    // Success means the exchange completed, whatever the status: a 404 reply still counts as
    // succeeded.
    response.succeeded = t->failure.empty() && result == CURLE_OK;
    if (!response.succeeded) {
        if (!t->failure.empty())
            response.error = t->failure;
        else if (t->tooLarge)
            response.error = "the reply is larger than " + std::to_string(t->maxBytes) + " bytes";
        else
            response.error = t->curlError[0] ? t->curlError : curl_easy_strerror(result);
        logOnce(LogLevel::Info, "Http",
                std::string(methodName(t->request.method)) + " " + t->request.url + " failed: " + response.error);
    }
    // A failed transfer also hands over the bytes that arrived before it failed.
    response.body = std::move(t->received);
    postCompletion(*t->queue, std::move(t->request.onComplete), std::move(response));
    // Counted down only after the post, so once the destructor sees zero, every completion is
    // already in the queue.
    std::lock_guard lock(mutex);
    --inFlight;
    settled.notify_all();
}

void CurlHttpClient::Impl::run() {
    for (;;) {
        std::deque<std::unique_ptr<Transfer>> batch;
        {
            std::lock_guard lock(mutex);
            // Checked before the queue is taken, so requests still waiting at shutdown stay there
            // for the destructor to drop.
            if (stopping)
                return;
            // Taking the whole queue at once lets curl's setup work run without the lock, so
            // send() is not held up by it.
            batch.swap(incoming);
        }
        for (auto& t : batch) {
            if (!configure(*t)) {
                finish(std::move(t), CURLE_FAILED_INIT);
                continue;
            }
            CURL* e = t->easy;
            if (curl_multi_add_handle(multi, e) != CURLM_OK) {
                t->failure = "libcurl could not start the transfer";
                finish(std::move(t), CURLE_FAILED_INIT);
                continue;
            }
            active.emplace(e, std::move(t));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE)
                continue;
            CURL* e = m->easy_handle;
            // Copied now because the message is no longer valid once its handle is removed.
            const CURLcode result = m->data.result;
            curl_multi_remove_handle(multi, e);
            auto it = active.find(e);
            if (it == active.end())
                continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            active.erase(it);
            finish(std::move(t), result);
        }
        // Returns early on network activity, a curl timeout or a wakeup. A wakeup sent before this
        // call begins still counts, so a request queued since the swap above does not wait out the
        // second.
        curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
    }
}

CurlHttpClient::CurlHttpClient(MainThreadQueue& queue) : CurlHttpClient(queue, Options{}) {}

CurlHttpClient::CurlHttpClient(MainThreadQueue& queue, Options options) : m_impl(std::make_unique<Impl>()) {
    m_impl->options = options;
    m_impl->queue = &queue;
    initCurlOnce();
    m_impl->multi = curl_multi_init();
    if (!m_impl->multi)
        logError("Http", "libcurl could not start; requests will fail");
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::unique_lock lock(m_impl->mutex);
        // The wait releases the mutex, which finish() needs to count down. With nothing in flight
        // it returns at once.
        m_impl->settled.wait_for(lock, m_impl->options.shutdownGrace, [this] { return m_impl->inFlight == 0; });
        m_impl->stopping = true;
    }
    if (m_impl->worker.joinable()) {
        curl_multi_wakeup(m_impl->multi);
        m_impl->worker.join();
    }
    // Abandoned here, on the main thread, so their callbacks are destroyed where they were made.
    for (auto& entry : m_impl->active)
        curl_multi_remove_handle(m_impl->multi, entry.first);
    m_impl->active.clear();
    // These were never configured, so they have no curl handle to remove.
    m_impl->incoming.clear();
    if (m_impl->multi)
        curl_multi_cleanup(m_impl->multi);
}

void CurlHttpClient::send(HttpRequest request) {
    recordSent(request);
    MainThreadQueue* queue = m_impl->queue;
    auto t = std::make_unique<Impl::Transfer>();
    t->request = std::move(request);
    t->queue = queue;
    t->maxBytes = m_impl->options.maxResponseBytes;
    if (!m_impl->multi) {
        postCompletion(*queue, std::move(t->request.onComplete), HttpResponse{false, 0, {}, "libcurl is not running"});
        return;
    }
    // Also true after a failed start, so the next request tries again to start the worker.
    if (!m_impl->worker.joinable()) {
        try {
            m_impl->worker = std::thread([impl = m_impl.get()] { impl->run(); });
        } catch (const std::system_error& e) {
            logError("Http", std::string("no worker thread: ") + e.what());
            postCompletion(*queue, std::move(t->request.onComplete), HttpResponse{false, 0, {}, "no worker thread"});
            return;
        }
    }
    {
        std::lock_guard lock(m_impl->mutex);
        // Counted before the worker can see the transfer, so finish() cannot take the count below
        // zero.
        ++m_impl->inFlight;
        m_impl->incoming.push_back(std::move(t));
    }
    curl_multi_wakeup(m_impl->multi);
}

size_t CurlHttpClient::inFlight() const { return m_impl->inFlight.load(); }

} // namespace wick
