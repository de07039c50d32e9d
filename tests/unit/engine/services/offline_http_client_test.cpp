#include <gtest/gtest.h>

#include "engine/services/http_client.h"
#include "support/engine_fixture.h"

namespace wick {
namespace {

using testing_support::EngineFixture;

// A form's handler may touch its scene when the answer arrives, so the answer must never come
// inside send(), where the scene is still in the middle of its own touch handler.
TEST(OfflineHttpClient, RecordsTheRequestAndFailsItOnTheNextFrame) {
    EngineFixture f;
    auto& http = f.engine().http();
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
    f.run(0.025);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].succeeded);
    EXPECT_EQ(answers[0].error, "offline");
    f.run(0.1);
    EXPECT_EQ(answers.size(), 1u) << "once";
}

} // namespace
} // namespace wick
