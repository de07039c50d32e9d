#include "support/local_http_server.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace testing_support {

namespace {

// Binds a TCP socket to 127.0.0.1 on a port the system picks; returns the socket and its port.
std::pair<int, int> bindLoopback() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return {-1, 0};
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    // Port 0 lets the system choose, so getsockname has to read the address back after bind; it
    // overwrites `a` with the real port in network byte order.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return {-1, 0};
    }
    return {fd, ntohs(a.sin_port)};
}

// Splits at each '&', then at the first '=' of a piece: "a=1&b&c=x=y" gives (a, 1), (b, empty),
// (c, x=y). A trailing '&' adds a pair of empty strings, while an empty body gives no pairs at
// all. Decoding follows the split, so an escaped '&' or '=' stays inside its field; the `true`
// turns '+' into a space.
std::vector<std::pair<std::string, std::string>> decodeFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    if (body.empty())
        return fields;
    size_t start = 0;
    for (;;) {
        const size_t end = body.find('&', start);
        const std::string field = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t eq = field.find('=');
        fields.emplace_back(httplib::detail::decode_url(field.substr(0, eq), true),
                            eq == std::string::npos ? std::string()
                                                    : httplib::detail::decode_url(field.substr(eq + 1), true));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

} // namespace

struct LocalHttpServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool tls = false;
    mutable std::mutex mutex;
    // Serves two kinds of waiter, tests awaiting requests and handlers held back from answering,
    // which is why notifiers use notify_all.
    std::condition_variable changed;
    std::vector<Received> received;
    std::function<void(const Received&)> onRequest;
    bool holding = false;
    int status = 200;

    void start() {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            Received r{req.method, req.path, req.body, req.get_header_value("Content-Type"), decodeFields(req.body)};
            // The callback below runs with this non-recursive mutex held, which keeps calls one at
            // a time; it must not call members of this server that lock it, or it would deadlock.
            std::unique_lock lock(mutex);
            if (onRequest)
                onRequest(r);
            // Stored after the callback, so once a test sees a request here, its callback has
            // already finished.
            received.push_back(std::move(r));
            changed.notify_all();
            // Waiting gives up the mutex, so further requests are still recorded while this one is
            // held.
            changed.wait(lock, [this] { return !holding; });
            // Read after the wait: a status set while answers are held also applies to the held
            // requests.
            res.status = status;
            res.set_content(status == 200 ? "ok" : "error", "text/plain");
        };
        server->Post(R"(/.*)", handle);
        server->Get(R"(/.*)", handle);
        // Bound on the constructing thread so that the port is known when the constructor returns;
        // only the serving loop moves to the thread.
        port = server->bind_to_any_port("127.0.0.1");
        if (port > 0)
            thread = std::thread([this] { server->listen_after_bind(); });
    }
};

LocalHttpServer::LocalHttpServer() : m_impl(std::make_unique<Impl>()) {
    m_impl->server = std::make_unique<httplib::Server>();
    m_impl->start();
}

LocalHttpServer::LocalHttpServer(const std::string& certFile, const std::string& keyFile)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->server = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    m_impl->tls = true;
    // With an unusable certificate or key nothing starts: the port stays 0 and there is no thread
    // to join.
    if (m_impl->server->is_valid())
        m_impl->start();
}

LocalHttpServer::~LocalHttpServer() {
    // Must come before the join: a handler still waiting for release would keep the serving thread
    // from ending.
    releaseAnswers();
    m_impl->server->stop();
    if (m_impl->thread.joinable())
        m_impl->thread.join();
}

int LocalHttpServer::port() const { return m_impl->port; }

std::string LocalHttpServer::base() const {
    return std::string(m_impl->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_impl->port);
}

void LocalHttpServer::setOnRequest(std::function<void(const Received&)> onRequest) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->onRequest = std::move(onRequest);
}

void LocalHttpServer::holdAnswers() {
    std::lock_guard lock(m_impl->mutex);
    m_impl->holding = true;
}

void LocalHttpServer::answerWith(int status) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->status = status;
}

void LocalHttpServer::releaseAnswers() {
    std::lock_guard lock(m_impl->mutex);
    m_impl->holding = false;
    m_impl->changed.notify_all();
}

std::vector<LocalHttpServer::Received> LocalHttpServer::waitForRequests(size_t n, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_impl->mutex);
    // The result is ignored on purpose of the contract: after a timeout the list returned may hold
    // fewer than `n` requests.
    m_impl->changed.wait_for(lock, timeout, [&] { return m_impl->received.size() >= n; });
    return m_impl->received;
}

std::vector<LocalHttpServer::Received> LocalHttpServer::received() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->received;
}

SilentServer::SilentServer() {
    auto [fd, port] = bindLoopback();
    // Listening is enough for clients to connect, since the system completes handshakes into the
    // queue without an accept.
    if (fd >= 0 && ::listen(fd, 16) == 0) {
        m_fd = fd;
        m_port = port;
    } else if (fd >= 0) {
        ::close(fd);
    }
}

SilentServer::~SilentServer() {
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string SilentServer::base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

UnansweredListener::UnansweredListener() {
    auto [fd, port] = bindLoopback();
    // Stored before any check, so the destructor closes the socket on the early return too.
    m_fd = fd;
    // A queue of one (Linux keeps backlog + 1), filled by a connection nobody accepts; the
    // system drops the handshakes that follow.
    if (fd < 0 || ::listen(fd, 0) != 0)
        return;
    m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    // The port is published only once the filling connection stands; until then it stays 0.
    if (m_filler >= 0 && ::connect(m_filler, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        m_port = port;
}

UnansweredListener::~UnansweredListener() {
    if (m_filler >= 0)
        ::close(m_filler);
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string UnansweredListener::base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

int closedPort() {
    auto [fd, port] = bindLoopback();
    if (fd >= 0)
        ::close(fd); // bound but never listening: nothing takes connections there
    return port;
}

} // namespace testing_support
