/*
 * Drives CurlHttpClient against local servers and checks what reaches the server, what comes back
 * and on which thread. The client posts its answers to a MainThreadQueue, and a handler runs only
 * when the test drains that queue, so each test plays the main thread itself. The cases cover a
 * successful post, transfers that fail, a connection that hangs, and the destruction of a client
 * with transfers still in flight. Waits have deadlines, so a lost answer shows as a failed
 * assertion.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/backends/curl/curl_http_client.h"
#include "engine/base/main_thread_queue.h"
#include "support/local_http_server.h"

namespace {

using namespace std::chrono_literals;
using testing_support::LocalHttpServer;
using wick::CurlHttpClient;
using wick::HttpRequest;
using wick::HttpResponse;

// A self-signed certificate and key for 127.0.0.1, made for the TLS test alone: nothing trusts it.
const std::filesystem::path kFixtures = std::filesystem::path(__FILE__).parent_path() / "../../fixtures/http";

// The main thread's side: drains the queue until `done` holds or `limit` has passed, as frames
// would. Returns whether it held.
template <typename Pred> bool drainUntil(wick::MainThreadQueue& queue, Pred done, std::chrono::milliseconds limit) {
    // A steady clock, so a change of the system time can neither stretch nor cut the wait.
    const auto until = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so an answer delivered by the last drain still
    // counts even if the limit passed during the sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        queue.drain();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The handler keeps a reference to `answer`, which must therefore outlive any drain that may run
// it. An empty optional means that no answer has come yet.
HttpRequest post(const std::string& url, std::string body, std::optional<HttpResponse>& answer) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = url;
    r.body = std::move(body);
    r.onComplete = [&answer](const HttpResponse& a) { answer = a; };
    return r;
}

// Limits short enough that a stalled transfer ends well inside the 10 s the tests are ready to
// wait.
CurlHttpClient::Options quick() {
    CurlHttpClient::Options o;
    o.connectTimeout = 2000ms;
    o.totalTimeout = 3000ms;
    return o;
}

} // namespace

TEST(CurlHttpClient, PostsTheBodyBytesAsFormDataAndAnswersOnTheMainThreadQueue) {
    LocalHttpServer server;
    ASSERT_GT(server.port(), 0);
    wick::MainThreadQueue queue;
    CurlHttpClient client(queue, quick());
    // Long enough that curl would otherwise wait for a go-ahead before sending it.
    const std::string longText(6000, 'x');
    // The tail is already form-encoded and must pass through untouched. Encoding it again would
    // turn %26 into %2526, and the server's decoded field would no longer end in "&=+%", a line
    // break and 成.
    const std::string body = "packge=com.brenmoor.fablewick&comment=" + longText + "%26%3D%2B%25%0A%E6%88%90&userid=u1";
    std::optional<HttpResponse> answer;
    std::thread::id handlerThread;
    HttpRequest request = post(server.base() + "/app/addComment.php", body, answer);
    // Replaces the handler set by post() with one that also records the thread it runs on.
    request.onComplete = [&](const HttpResponse& a) {
        answer = a;
        handlerThread = std::this_thread::get_id();
    };
    client.send(std::move(request));
    ASSERT_EQ(client.sentRequests().size(), 1u);
    EXPECT_EQ(client.sentRequests()[0].method, "POST");
    EXPECT_EQ(client.sentRequests()[0].url, server.base() + "/app/addComment.php");
    EXPECT_EQ(client.sentRequests()[0].body, body);

    const auto got = server.waitForRequests(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/app/addComment.php");
    EXPECT_EQ(got[0].body, body);
    EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
    using F = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(got[0].fields,
              (F{{"packge", "com.brenmoor.fablewick"}, {"comment", longText + "&=+%\n成"}, {"userid", "u1"}}));

    // Once the worker is done with it, the answer waits in the queue for the main thread.
    const auto until = std::chrono::steady_clock::now() + 10s;
    // Waits without draining on purpose: the transfer can then be finished while its handler has
    // not run, which the next checks see as 0 in flight, no answer and 1 pending.
    while (client.inFlight() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(2ms);
    ASSERT_EQ(client.inFlight(), 0u);
    EXPECT_FALSE(answer) << "the answer waits for the main thread";
    EXPECT_EQ(queue.pending(), 1u);
    queue.drain();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(handlerThread, std::this_thread::get_id()) << "the handler runs on the thread that drains";
    EXPECT_TRUE(answer->succeeded);
    EXPECT_EQ(answer->statusCode, 200);
    EXPECT_EQ(answer->body, "ok");
    EXPECT_EQ(client.inFlight(), 0u);
}

// Every way a transfer can fail ends in one failed answer on the queue, never in a hang.
TEST(CurlHttpClient, FailuresAreAnsweredAsFailedAndNothingElseIsSpoken) {
    LocalHttpServer untrusted((kFixtures / "untrusted_local.crt").string(),
                              (kFixtures / "untrusted_local.key").string());
    ASSERT_GT(untrusted.port(), 0);
    testing_support::SilentServer silent;
    ASSERT_GT(silent.port(), 0);
    LocalHttpServer plain;
    struct Case {
        const char* what;
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    // The cases fail at different stages: connecting, waiting for the answer, checking the
    // certificate, and accepting the address or the headers at all. libcurl can be built to speak
    // file and ftp, so refusing those schemes is up to how the client sets it up.
    const Case cases[] = {
        {"a closed port", "http://127.0.0.1:" + std::to_string(testing_support::closedPort()) + "/app/x.php", {}},
        {"a server that never answers", silent.base() + "/app/x.php", {}},
        {"a certificate nobody trusts", untrusted.base() + "/app/x.php", {}},
        {"a file address", "file:///etc/hostname", {}},
        {"another scheme", "ftp://127.0.0.1:" + std::to_string(plain.port()) + "/x", {}},
        {"a header with a line break", plain.base() + "/app/x.php", {{"X-Note", "a\r\nX-Injected: 1"}}},
    };
    wick::MainThreadQueue queue;
    CurlHttpClient::Options o = quick();
    // Ends the case of the silent server, which has no other end. The 10 s wait below leaves ample
    // room for it.
    o.totalTimeout = 800ms;
    CurlHttpClient client(queue, o);
    // One client serves the cases in turn, so a failed transfer must also leave it able to take
    // the next request.
    for (const auto& c : cases) {
        std::optional<HttpResponse> answer;
        HttpRequest r = post(c.url, "a=1", answer);
        r.headers = c.headers;
        client.send(std::move(r));
        ASSERT_TRUE(drainUntil(
            queue, [&] { return answer.has_value(); }, 10s))
            << c.what;
        EXPECT_FALSE(answer->succeeded) << c.what;
        EXPECT_FALSE(answer->error.empty()) << c.what;
        EXPECT_TRUE(answer->body.empty()) << c.what;
    }
    // The failed answers alone would not show this: a request could have gone out before the
    // transfer failed, so the servers are asked as well.
    EXPECT_TRUE(untrusted.received().empty()) << "no request crosses an unverified connection";
    EXPECT_TRUE(plain.received().empty()) << "no request with an injected header is sent";
}

// A connection that is never made fails at the connect timeout, not at the total one.
TEST(CurlHttpClient, AConnectionThatHangsFailsAtTheConnectTimeout) {
    testing_support::UnansweredListener unanswered;
    ASSERT_GT(unanswered.port(), 0);
    wick::MainThreadQueue queue;
    CurlHttpClient::Options o;
    // The two limits lie far apart so that the test can tell them apart: a client that ignored
    // this one would answer after 20 s, past both the 15 s wait and the 10 s bound below.
    o.connectTimeout = 300ms;
    o.totalTimeout = 20s;
    CurlHttpClient client(queue, o);
    std::optional<HttpResponse> answer;
    const auto start = std::chrono::steady_clock::now();
    client.send(post(unanswered.base() + "/app/x.php", "a=1", answer));
    ASSERT_TRUE(drainUntil(
        queue, [&] { return answer.has_value(); }, 15s))
        << "still waiting long after the connect timeout";
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_FALSE(answer->succeeded);
    EXPECT_FALSE(answer->error.empty());
}

// The program must end promptly however the server behaves: transfers that outlast the short
// grace are abandoned and their callbacks never run; one that a live server answers within it
// still arrives, so a form sent just before the end is not lost.
TEST(CurlHttpClient, EndingItWaitsOnlyTheShortGraceForTransfersInFlight) {
    testing_support::SilentServer silent;
    LocalHttpServer slow;
    // This server takes the request but keeps its answer back, so the transfer stays open after
    // the body has arrived.
    slow.holdAnswers();
    wick::MainThreadQueue queue;
    bool called = false;
    CurlHttpClient::Options o;
    // Long enough that only the shutdown grace can end these transfers within the time checked
    // below.
    o.totalTimeout = 60s;
    // An optional, so that reset() destroys the client at a chosen moment while the queue and the
    // servers live on.
    std::optional<CurlHttpClient> client;
    client.emplace(queue, o);
    for (const std::string& base : {silent.base(), slow.base()}) {
        HttpRequest r;
        r.method = HttpRequest::Method::Post;
        r.url = base + "/app/delAccount.php";
        r.body = "packge=p&userid=u";
        r.onComplete = [&called](const HttpResponse&) { called = true; };
        client->send(std::move(r));
    }
    // Makes sure that one request has really reached its server before the client is destroyed;
    // otherwise the test might only cover transfers that had not begun.
    ASSERT_EQ(slow.waitForRequests(1).size(), 1u);
    EXPECT_EQ(client->inFlight(), 2u);
    const auto start = std::chrono::steady_clock::now();
    client.reset();
    const auto shutdown = std::chrono::steady_clock::now() - start;
    // The extra second is slack for a slow machine on top of the grace itself.
    EXPECT_LT(shutdown, o.shutdownGrace + 1s) << "far below the transfers' own 60 s limit";
    // Draining after the client is gone would also run a callback left behind in the queue, not
    // only one called during the destruction.
    queue.drain();
    EXPECT_FALSE(called);

    LocalHttpServer live;
    client.emplace(queue, o);
    std::optional<HttpResponse> answer;
    client->send(post(live.base() + "/app/addComment.php", "packge=p&comment=bye&userid=u", answer));
    // Nothing waits for the request here, so its arrival depends on the destructor giving the
    // transfer its grace. The checks look at what the server received, not at `answer`, as the
    // queue is not drained again.
    client.reset(); // at once
    ASSERT_EQ(live.received().size(), 1u);
    EXPECT_EQ(live.received()[0].body, "packge=p&comment=bye&userid=u");
}
