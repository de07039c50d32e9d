/*
 * Drives the feedback, account update and account deletion forms inside the running app and checks
 * what the user sees and hears, what is stored and what a local HTTP server receives. A test
 * builds an AppHarness, calls launch() to reach the menu with a known user id, then open() to swap
 * in a form, and acts on it with taps and keys. Two clocks are at work: advance() moves the app's
 * time, while requests travel in real time, so waitForRequests() covers arrival at the server and
 * settle() the answers coming back. Servers and folders are declared before the harness that uses
 * them, so that they outlive it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/game_util.h"
#include "engine/backends/curl/curl_http_client.h"
#include "engine/base/utf8.h"
#include "engine/nodes/label.h"
#include "engine/services/configuration.h"
#include "engine/ui/button.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/layout.h"
#include "forms/account_update_sence.h"
#include "forms/comment_sence.h"
#include "forms/del_account_sence.h"
#include "forms/form_outbox.h"
#include "support/app_harness.h"
#include "support/local_http_server.h"
#include "support/shell_fixtures.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using testing_support::AppHarness;
using testing_support::layerAs;
using testing_support::LocalHttpServer;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The table of expected bodies further down spells this value out again, so a change here needs
// one there too.
constexpr const char* kPackge = "com.brenmoor.fablewick";

AppHarness::Config against(const std::string& serverBase) {
    AppHarness::Config c;
    c.serverBase = serverBase;
    return c;
}

// Launches the app to the menu with the user id "u1".
void launch(AppHarness& h) {
    // A failed ASSERT in a helper returns from the helper alone: the test is marked as failed but
    // its body goes on after the call.
    ASSERT_TRUE(h.launch());
    h.advance(3.0);
    ASSERT_TRUE(testing_support::waitForDatabaseCopy(h));
    // The forms show this id and send it as userid, so it must be stored before one is opened.
    h.engine().userDefault().setStringForKey("user_id", "u1");
}

// Opens the form the way the menu does and lets the fade end.
template <typename Form> Form* open(AppHarness& h) {
    h.engine().director().replaceScene(Form::createScene());
    h.advance(0.05);
    // Takes and drops the sounds played so far, so that a test's next takeEffects() reports only
    // what its own actions caused.
    h.takeEffects();
    return layerAs<Form>(h);
}

// Needs a form that has a text box. The deletion form returns null from textBox(), so loops over
// all three forms test for that before calling.
void typeInto(AppHarness& h, FormSence* form, const std::string& text) {
    if (!form->textBox()->isEditing())
        h.tapNode(form->textBox());
    h.type(text);
}

// Runs frames until the HTTP client has delivered every completion (at most 10 s of real time).
bool settle(AppHarness& h) {
    // With any other HTTP client the cast gives null, the loop is skipped and the result is false,
    // so a test cannot pass without having waited on real requests.
    auto* client = dynamic_cast<wick::CurlHttpClient*>(&h.engine().http());
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (client && client->inFlight() > 0) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        // Each round moves the app by 0.025 s but sleeps only 2 ms, so app time runs well ahead of
        // real time: the 10 s limit allows up to about 5000 rounds, or 125 s in the app.
        h.advance(0.025);
        std::this_thread::sleep_for(2ms);
    }
    h.advance(0.025);
    return client != nullptr;
}

} // namespace

TEST(FeedbackForm, SendsOnceShowsTheDialogAtOnceAndOnlyTheDialogLeadsBack) {
    LocalHttpServer server;
    AppHarness h(against(server.base()));
    launch(h);
    // The scene owns the form; this plain pointer is good only until the app has left that scene.
    CommentSence* form = open<CommentSence>(h);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->idLabel()->getString(), "ID:u1");
    EXPECT_TRUE(h.music().empty()) << "the forms play no music";
    EXPECT_FALSE(form->submitButton()->isEnabled());
    EXPECT_FALSE(form->resultDialog()->isVisible());
    EXPECT_EQ(form->textBox()->getPlaceHolder(), "请输入");

    h.tapNode(form->submitButton());
    EXPECT_TRUE(h.takeEffects().empty()) << "a disabled submit button does nothing";

    // The limit counts characters; the button follows the text.
    std::string tooLong;
    // The character takes 3 bytes in UTF-8, so 600 of them are 1800 bytes and the 500 that stay
    // are 1500. A limit counted in bytes would have stopped at 166 characters.
    for (int i = 0; i < 600; ++i)
        tooLong += "字";
    typeInto(h, form, tooLong);
    EXPECT_EQ(wick::utf8::length(form->textBox()->getText()), 500u);
    EXPECT_TRUE(form->submitButton()->isEnabled());
    // Exactly the limit: had the box kept even one character more, it would not be empty now and
    // the button would still be enabled.
    h.erase(500);
    EXPECT_FALSE(form->submitButton()->isEnabled()) << "an empty box cannot be sent";

    // Space, &, =, + and % have a meaning of their own in a form body, and the line break must
    // survive as well. An unescaped & would end the comment early, and a bare + would be read back
    // as a space.
    const std::string text = "成语 a&b=c+d%20\n第二行";
    h.type("成语 a&b=c+d%20");
    // Enter must add a line break and leave the box in editing, since the next characters are
    // typed without another tap.
    h.key(wick::KeyCode::Enter);
    h.type("第二行");
    ASSERT_EQ(form->textBox()->getText(), text);
    ASSERT_TRUE(form->submitButton()->isEnabled());

    h.tapNode(form->submitButton());
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    EXPECT_TRUE(form->resultDialog()->isVisible()) << "at once, before any answer";
    EXPECT_TRUE(form->isSent());
    EXPECT_FALSE(form->submitButton()->isEnabled());
    EXPECT_FALSE(form->textBox()->isEnabled());
    EXPECT_FALSE(form->textBox()->isEditing());
    // The text is stored on submit, not on the server's answer, which nothing has waited for yet.
    EXPECT_EQ(h.stringKey("user_comment"), text);

    const auto got = server.waitForRequests(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/app/addComment.php");
    // Fields is a vector, so the comparison covers the order of the fields as well as their
    // values.
    EXPECT_EQ(got[0].fields, (Fields{{"packge", kPackge}, {"comment", text}, {"userid", "u1"}}));

    // Sent: the leave button does nothing; only the dialog's back button leaves. (The dialog's
    // button covers the middle of the leave button: tap its right end, which still shows.)
    const wick::Rect leave = form->leaveButton()->getWorldBoundingBox();
    ASSERT_FALSE(form->dialogBackButton()->getWorldBoundingBox().containsPoint({leave.maxX() - 5.f, leave.midY()}));
    // tap() takes percentages of the screen, while the box is in design units of 480 by 800: x =
    // 240 becomes 50, and y = 400 becomes 50.
    h.tap((leave.maxX() - 5.f) / 4.8f, leave.midY() / 8.f);
    // Longer than the 1.1 s that suffices for the dialog's button below, so a leave button that
    // still worked would have changed the scene by now.
    h.advance(1.2);
    EXPECT_EQ(h.sceneClass(), "CommentSence");
    EXPECT_TRUE(h.takeEffects().empty());
    h.tapNode(form->dialogBackButton());
    EXPECT_EQ(h.takeEffects(), std::vector<std::string>{"ef_btn.mp3"});
    h.advance(1.1);
    EXPECT_EQ(h.sceneClass(), "MenuSence");
    // Waiting for the answers first gives a second request, if there were one, the time to show up
    // in the count.
    EXPECT_TRUE(settle(h));
    EXPECT_EQ(server.received().size(), 1u) << "one request per visit";
}

// The bodies exactly as the server gets them, against what the dump says was sent.
TEST(Forms, EachFormPostsItsBodyToItsPath) {
    LocalHttpServer server;
    struct Case {
        const char* scene;
        const char* path;
        const char* body;
    };
    const Case cases[] = {
        {"CommentSence", "/app/addComment.php", "packge=com.brenmoor.fablewick&comment=abc&userid=u1"},
        {"AccountUpdateSence", "/app/accountUpdate.php", "packge=com.brenmoor.fablewick&comment=abc&userid=u1"},
        {"DelAccountSence", "/app/delAccount.php", "packge=com.brenmoor.fablewick&userid=u1"},
    };
    for (const auto& c : cases) {
        AppHarness h(against(server.base()));
        launch(h);
        const std::string scene = c.scene;
        // The three pointer types have no common type for the conditional operator, hence the
        // casts to the base class.
        FormSence* form = scene == "CommentSence"         ? static_cast<FormSence*>(open<CommentSence>(h))
                          : scene == "AccountUpdateSence" ? static_cast<FormSence*>(open<AccountUpdateSence>(h))
                                                          : static_cast<FormSence*>(open<DelAccountSence>(h));
        ASSERT_NE(form, nullptr) << c.scene;
        if (form->textBox())
            typeInto(h, form, "abc");
        // One server serves all three cases and its list keeps growing, so the request is looked
        // for relative to this count: the third case starts at 2 and waits for 3.
        const size_t before = server.received().size();
        h.tapNode(form->submitButton());
        const auto got = server.waitForRequests(before + 1);
        ASSERT_EQ(got.size(), before + 1) << c.scene;
        EXPECT_EQ(got.back().path, c.path);
        EXPECT_EQ(got.back().body, c.body);
        const std::string url = server.base() + c.path;
        // The search text runs from the opening bracket of the list to its closing one, so it
        // matches only when this request is the single one in the dump.
        EXPECT_NE(
            h.host().dumpJson().find(R"("http":[{"method":"POST","url":")" + url + R"(","body":")" + c.body + R"("}])"),
            std::string::npos)
            << c.scene;
        EXPECT_TRUE(settle(h));
    }
}

TEST(Forms, TheUpdateFormShowsTheTextLastSentUntilADeletionEmptiesIt) {
    LocalHttpServer server;
    AppHarness h(against(server.base()));
    launch(h);
    // Leaves with the back key while the dialog is showing, the other way out besides the dialog's
    // button. The form passed in must not be used afterwards, as its scene has been replaced.
    auto sendAndLeave = [&](FormSence* form) {
        h.tapNode(form->submitButton());
        h.back();
        h.advance(1.1);
        ASSERT_EQ(h.sceneClass(), "MenuSence");
    };

    CommentSence* feedback = open<CommentSence>(h);
    typeInto(h, feedback, "第一次反馈");
    sendAndLeave(feedback);

    AccountUpdateSence* update = open<AccountUpdateSence>(h);
    EXPECT_EQ(update->textBox()->getText(), "第一次反馈");
    EXPECT_FALSE(update->submitButton()->isEnabled()) << "nothing changed yet";
    h.tapNode(update->textBox());
    // Leaves four of the five characters, a text that differs from the stored one, which is what
    // enables the button.
    h.erase(1);
    EXPECT_TRUE(update->submitButton()->isEnabled());
    // Asks for more than the four characters left, which simply empties the box. Empty text also
    // differs from the stored text, so being changed is not enough to enable the button.
    h.erase(10);
    EXPECT_FALSE(update->submitButton()->isEnabled()) << "cleared";
    h.type("改过的");
    EXPECT_TRUE(update->submitButton()->isEnabled());
    sendAndLeave(update);
    EXPECT_EQ(h.stringKey("user_comment"), "改过的");
    EXPECT_EQ(open<AccountUpdateSence>(h)->textBox()->getText(), "改过的");
    h.back();
    h.advance(1.1);

    DelAccountSence* del = open<DelAccountSence>(h);
    EXPECT_EQ(del->textBox(), nullptr);
    EXPECT_TRUE(del->submitButton()->isEnabled()) << "nothing to type: it works at once";
    sendAndLeave(del);
    EXPECT_EQ(h.stringKey("user_comment", "?"), "");
    update = open<AccountUpdateSence>(h);
    EXPECT_EQ(update->textBox()->getText(), "");
    EXPECT_FALSE(update->submitButton()->isEnabled());

    // One request each from the feedback, the update and the deletion; the forms opened just to
    // read their text send nothing.
    EXPECT_EQ(server.waitForRequests(3).size(), 3u);
    EXPECT_TRUE(settle(h));
}

// The feedback and update forms click even with the sound switched off; the expected counts pin
// that difference down.
TEST(Forms, WithTheSoundOffOnlyTheDeletionFormIsSilent) {
    AppHarness h;
    launch(h);
    GameUtil::isSoundOpen = false;
    struct Case {
        std::function<FormSence*()> open;
        // One for a form that clicks, 0 for a silent one. Submit and the dialog's back button are
        // two actions, so the first check expects 2 or 0.
        size_t clicks; // per action
    };
    const Case cases[] = {
        {[&] { return open<CommentSence>(h); }, 1},
        {[&] { return open<AccountUpdateSence>(h); }, 1},
        {[&] { return open<DelAccountSence>(h); }, 0},
    };
    for (const auto& c : cases) {
        FormSence* form = c.open();
        if (form->textBox())
            typeInto(h, form, "x");
        h.takeEffects();
        h.tapNode(form->submitButton());
        h.tapNode(form->dialogBackButton());
        EXPECT_EQ(h.takeEffects().size(), 2 * c.clicks);
        h.advance(1.1);
        // The first visit ended with the dialog's button, so the form is opened afresh to try the
        // back key on its own.
        form = c.open();
        h.back();
        EXPECT_EQ(h.takeEffects().size(), c.clicks) << "the back key too";
        h.advance(1.1);
    }
    // The flag is static and outlives this harness; left off, it would change the sounds in tests
    // that run later in the same process.
    GameUtil::isSoundOpen = true;
}

TEST(Forms, WithoutAReadableServerBaseNothingIsSentButTheDialogShows) {
    // Among these are a scheme other than HTTP, an address with no scheme and one that carries a
    // query.
    for (const char* base : {"", "ftp://127.0.0.1", "127.0.0.1:8080", "http://host/?next=evil"}) {
        AppHarness h;
        launch(h);
        // Set after launch but before the form opens, straight in the settings and not through the
        // harness config.
        h.engine().settings().setValue("server_base", base);
        CommentSence* form = open<CommentSence>(h);
        typeInto(h, form, "abc");
        h.tapNode(form->submitButton());
        EXPECT_TRUE(form->resultDialog()->isVisible()) << base;
        EXPECT_EQ(h.stringKey("user_comment"), "abc") << base;
        // There is no server to ask here, so the client's own record shows that no request was
        // even started.
        EXPECT_TRUE(h.engine().http().sentRequests().empty()) << base;
    }
}

// A server that refuses or never answers changes nothing the user sees: frames keep running, the
// way back works, and the program ends at once with the request still in flight.
TEST(Forms, ADeadServerNeverHoldsUpFramesOrTheEnd) {
    testing_support::SilentServer silent;
    // The first base has nothing listening, so the connection is refused; the second leaves the
    // request open.
    const std::string bases[] = {"http://127.0.0.1:" + std::to_string(testing_support::closedPort()), silent.base()};
    for (const auto& base : bases) {
        // Held in an optional so that reset() can end the app at a chosen moment and the time this
        // takes can be measured.
        std::optional<AppHarness> h;
        h.emplace(against(base));
        launch(*h);
        CommentSence* form = open<CommentSence>(*h);
        typeInto(*h, form, "还在吗");
        h->tapNode(form->submitButton());
        const double before = h->engine().director().totalTime();
        h->advance(2.0);
        // Compares app time: the director must have counted the full 2 s, give or take 0.05, while
        // the request was failing or hanging.
        EXPECT_NEAR(h->engine().director().totalTime() - before, 2.0, 0.05) << base;
        h->tapNode(form->dialogBackButton());
        h->advance(1.1);
        EXPECT_EQ(h->sceneClass(), "MenuSence") << base;
        const auto start = std::chrono::steady_clock::now();
        h.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << base << ": the end does not wait for the server";
    }
}

TEST(Forms, LeavingBeforeTheAnswerIsSafe) {
    LocalHttpServer server;
    server.holdAnswers();
    AppHarness h(against(server.base()));
    launch(h);
    // A weak pointer watches the form without keeping it alive; a shared one would make the check
    // for its end fail.
    std::weak_ptr<wick::Node> gone;
    {
        CommentSence* form = open<CommentSence>(h);
        gone = form->shared_from_this();
        typeInto(h, form, "马上离开");
        h.tapNode(form->submitButton());
        h.back(); // at once, with the dialog showing
    }
    h.advance(1.2);
    ASSERT_EQ(h.sceneClass(), "MenuSence");
    ASSERT_EQ(server.waitForRequests(1).size(), 1u);
    // Must come before releaseAnswers(): only then is it certain that the answer finds no form
    // left.
    EXPECT_TRUE(gone.expired()) << "the form is gone before its answer";
    server.releaseAnswers();
    // With the answers still held, this would run into its 10 s limit and return false.
    EXPECT_TRUE(settle(h)) << "the late answer is delivered and does nothing";
    EXPECT_EQ(h.sceneClass(), "MenuSence");
}

// The server down, then up: what did not arrive waits in the writable folder, goes again at the
// next start, oldest first, and arrives once; an app set to another server sends it nowhere.
TEST(Forms, RequestsThatFailWaitInTheOutboxAndArriveOnceInOrderAtTheNextStart) {
    wick::test::TempFolder writable("outbox");
    LocalHttpServer server;
    server.answerWith(503);
    auto config = [&](const std::string& base) {
        AppHarness::Config c = against(base);
        // All the starts below share this folder, which is how requests left by one harness reach
        // the next.
        c.writableDir = writable.path();
        return c;
    };
    const auto comments = [&] {
        std::vector<std::string> out;
        // The second field is the comment in the bodies of the feedback and update forms, the two
        // used here; a deletion body has userid in that place.
        for (const auto& r : server.received())
            out.push_back(r.fields.size() > 1 ? r.fields[1].second : "");
        return out;
    };
    {
        AppHarness h(config(server.base()));
        launch(h);
        CommentSence* first = open<CommentSence>(h);
        typeInto(h, first, "第一条");
        h.tapNode(first->submitButton());
        EXPECT_TRUE(first->resultDialog()->isVisible()) << "the dialog at once, as ever";
        // The request has to fail before the outbox is read, so that the count below speaks of a
        // refused request and not of one under way.
        ASSERT_TRUE(settle(h));
        ASSERT_EQ(FormOutbox::pending(h.engine()).size(), 1u) << "a 503 is no delivery";
        // The next form goes behind the one that waits, which is tried first (and fails again).
        AccountUpdateSence* second = open<AccountUpdateSence>(h);
        h.tapNode(second->textBox());
        h.erase(10);
        h.type("第二条");
        h.tapNode(second->submitButton());
        ASSERT_TRUE(settle(h));
        const auto waiting = FormOutbox::pending(h.engine());
        ASSERT_EQ(waiting.size(), 2u);
        // The first request was tried on its own submit and again on the second form's. That
        // second failure ended the round, so the later request has 0 attempts and the server has
        // seen the first comment twice.
        EXPECT_EQ(waiting[0].attempts, 2);
        EXPECT_EQ(waiting[1].attempts, 0);
        EXPECT_EQ(comments(), (std::vector<std::string>{"第一条", "第一条"}));
    }
    {
        // Another server base: nothing of the waiting requests goes there.
        LocalHttpServer other;
        AppHarness h(config(other.base()));
        // No form is opened in this block or the next: starting the app is what makes it look at
        // the waiting requests.
        launch(h);
        ASSERT_TRUE(settle(h));
        EXPECT_TRUE(other.received().empty());
        EXPECT_EQ(FormOutbox::pending(h.engine()).size(), 2u);
    }
    server.answerWith(200);
    {
        AppHarness h(config(server.base()));
        launch(h);
        // The server's list still holds the two refused tries, so 4 means two new arrivals.
        ASSERT_EQ(server.waitForRequests(4).size(), 4u);
        // A request reaches the server before its answer is back in the app, so the outbox is
        // checked only after the answers are in.
        ASSERT_TRUE(settle(h));
        EXPECT_TRUE(FormOutbox::pending(h.engine()).empty());
        EXPECT_EQ(comments(), (std::vector<std::string>{"第一条", "第一条", "第一条", "第二条"}))
            << "oldest first, each delivered once";
        // The waiting request kept its own path and was not sent to that of the one ahead of it.
        EXPECT_EQ(server.received()[3].path, "/app/accountUpdate.php");
    }
}
