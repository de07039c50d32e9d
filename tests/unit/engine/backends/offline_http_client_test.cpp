#include "engine/backends/null/offline_http_client.h"

#include <gtest/gtest.h>

#include "engine/base/main_thread_queue.h"

namespace wick {
namespace {

// A form's handler may touch its scene when the answer arrives, so the answer must never come
// inside send(), where the scene is still in the middle of its own touch handler.
TEST(OfflineHttpClient, RecordsTheRequestAndFailsItOnTheNextFrame) {
    MainThreadQueue queue;
    OfflineHttpClient http(queue);
    std::vector<HttpResponse> answers;
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = "https://feedback.test/api";
    r.body = "a=1";
    r.onComplete = [&](const HttpResponse& a) { answers.push_back(a); };
    http.send(std::move(r));
    EXPECT_TRUE(answers.empty());
    ASSERT_EQ(http.sentRequests().size(), 1u);
    EXPECT_EQ(http.sentRequests()[0].method, "POST");
    EXPECT_EQ(http.sentRequests()[0].url, "https://feedback.test/api");
    queue.drain(); // the next frame
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].succeeded);
    EXPECT_EQ(answers[0].error, "offline");
    queue.drain();
    EXPECT_EQ(answers.size(), 1u) << "once";
}

} // namespace
} // namespace wick
