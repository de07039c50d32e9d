/*
 * Drives a JNI bridge against a live JVM through the two calls behind the consent answer: a static
 * getter that yields the activity, then an instance call that passes it one bool. Results are read
 * back by two separate routes, the answers the Java test activity recorded and the lines the
 * bridge logged. Failure cases combine a null or false result with no pending exception and a
 * bounded number of log lines. The fixture gives each test a fresh log capture and a bridge on the
 * process-wide JVM; the two tests at the end build their own, because they need no JVM or a
 * different activity class.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/jni/jni_android_bridge.h"
#include "engine/backends/null/absent_android_bridge.h"
#include "engine/base/log.h"
#include "integration/jni/test_jvm.h"

namespace {

using testing_support::exceptionPending;
using testing_support::recordedAnswers;
using testing_support::testEnv;
using testing_support::testJvm;

constexpr const char* kActivity = "org/brimvale/cpp/AppActivity";
constexpr const char* kGetActivity = "rtnActivity";
constexpr const char* kGetActivitySig = "()Ljava/lang/Object;";
constexpr const char* kAnswer = "isUserAgreeYszc";
constexpr const char* kAnswerSig = "(Z)V";

// Collects the log, so each test can see what was said and how often.
class LogCapture {
public:
    LogCapture() {
        // Messages logged once are remembered outside this object; without the reset, a line an
        // earlier test already caused would be missing here and counts would depend on test order.
        wick::resetLogOnce();
        // The sink keeps a raw this, so the capture must stay where it was built. Use one at a
        // time: a second would take over the sink, and its destructor would clear it.
        wick::setLogSink([this](wick::LogLevel, const std::string& line) { m_lines.push_back(line); });
    }
    ~LogCapture() { wick::setLogSink({}); }
    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }
    // Counts matching lines, not matches: a line that holds the text twice still adds 1.
    [[nodiscard]] int count(const std::string& part) const {
        int n = 0;
        for (const auto& l : m_lines)
            n += l.find(part) != std::string::npos;
        return n;
    }

private:
    std::vector<std::string> m_lines;
};

// What the menu does with the answer: find the activity, then hand it the answer.
bool reportConsent(wick::AndroidBridge& bridge, bool agreed) {
    auto activity = bridge.callStaticObjectMethod(kActivity, kGetActivity, kGetActivitySig);
    // A null handle ends the attempt before it is dereferenced, so false covers both a failed
    // getter and a failed answer call.
    if (!activity)
        return false;
    return bridge.callVoidMethodWithBool(*activity, kActivity, kAnswer, kAnswerSig, agreed);
}

class JniBridgeTest : public testing_support::JvmTest {
protected:
    // Declared before the bridge so that the sink is in place while the bridge is built and is
    // removed only after the bridge is gone.
    LogCapture m_log;
    // Runs before SetUp, so testJvm() may start the JVM here. If that fails the bridge holds null,
    // and the assertion in SetUp ends the test before its body.
    wick::JniAndroidBridge m_bridge{testJvm()};
};

TEST_F(JniBridgeTest, ConsentAnswersReachTheActivityInOrder) {
    EXPECT_TRUE(m_bridge.hasMethod(kActivity, kGetActivity, kGetActivitySig, true));
    EXPECT_TRUE(m_bridge.hasMethod(kActivity, kAnswer, kAnswerSig, false));

    EXPECT_TRUE(reportConsent(m_bridge, true));
    EXPECT_TRUE(reportConsent(m_bridge, false));
    // One handle used twice, as a caller that keeps the activity would.
    auto activity = m_bridge.callStaticObjectMethod(kActivity, kGetActivity, kGetActivitySig);
    ASSERT_NE(activity, nullptr);
    EXPECT_TRUE(m_bridge.callVoidMethodWithBool(*activity, kActivity, kAnswer, kAnswerSig, true));
    EXPECT_TRUE(m_bridge.callVoidMethodWithBool(*activity, kActivity, kAnswer, kAnswerSig, true));

    // The first two answers come from reportConsent, the last two from the kept handle; equal
    // answers in a row must both be recorded.
    EXPECT_EQ(recordedAnswers(), "true,false,true,true");
    // The streamed message is evaluated only on failure, when the list has an element, so front()
    // is not reached on an empty list.
    EXPECT_TRUE(m_log.lines().empty()) << m_log.lines().front();
}

struct Lookup {
    const char* what;
    const char* className;
    const char* method;
    const char* signature;
};

TEST_F(JniBridgeTest, FailedStaticLookupsGiveNullAndAreLoggedOnce) {
    const Lookup cases[] = {
        {"missing class", "org/brimvale/cpp/NoSuchActivity", kGetActivity, kGetActivitySig},
        {"dotted class name", "org.brimvale.cpp.AppActivity", kGetActivity, kGetActivitySig},
        {"missing method", kActivity, "rtnActivityNow", kGetActivitySig},
        {"instance method looked up as static", kActivity, kAnswer, "()Ljava/lang/Object;"},
        {"other return type", kActivity, kGetActivity, "()Ljava/lang/String;"},
        {"arguments the call cannot pass", kActivity, "rtnActivityNamed", "(Ljava/lang/String;)Ljava/lang/Object;"},
        {"no object returned", kActivity, "activityCount", "()I"},
        {"malformed signature", kActivity, kGetActivity, "()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log grows from case to case, so each is measured from its own start: with 2 lines
        // already there, three identical calls must leave exactly 3.
        const size_t before = m_log.lines().size();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m_bridge.callStaticObjectMethod(c.className, c.method, c.signature), nullptr);
        // A failed class or method lookup in JNI leaves a Java exception pending, so this holds
        // only if the bridge cleared it.
        EXPECT_FALSE(exceptionPending());
        EXPECT_EQ(m_log.lines().size(), before + 1);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(m_log.lines().back().rfind("AndroidBridge: ", 0), 0u) << m_log.lines().back();
    }
    EXPECT_EQ(recordedAnswers(), "");
}

TEST_F(JniBridgeTest, FailedInstanceLookupsCallNothing) {
    auto activity = m_bridge.callStaticObjectMethod(kActivity, kGetActivity, kGetActivitySig);
    ASSERT_NE(activity, nullptr);
    const Lookup cases[] = {
        {"missing class", "org/brimvale/cpp/NoSuchActivity", kAnswer, kAnswerSig},
        {"missing method", kActivity, "isUserAgree", kAnswerSig},
        {"int argument", kActivity, kAnswer, "(I)V"},
        {"boxed argument", kActivity, kAnswer, "(Ljava/lang/Boolean;)V"},
        // A real (Z)V method, but of a class the activity is not.
        {"object of another class", "java/util/concurrent/atomic/AtomicBoolean", "set", kAnswerSig},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // JNI leaves it undefined to call a method ID on an object of an unrelated class, so that
        // case has to be refused before the call is made.
        EXPECT_FALSE(m_bridge.callVoidMethodWithBool(*activity, c.className, c.method, c.signature, true));
        EXPECT_FALSE(exceptionPending());
    }

    // A handle that no JVM made.
    struct Foreign : wick::JavaObject {};
    // Carries no Java reference, so the bridge must check what kind of handle it was given before
    // using it.
    Foreign foreign;
    EXPECT_FALSE(m_bridge.callVoidMethodWithBool(foreign, kActivity, kAnswer, kAnswerSig, true));

    EXPECT_EQ(recordedAnswers(), "");
    // Five table cases plus the foreign handle, one line each; the successful getter call adds
    // none.
    EXPECT_EQ(m_log.count("AndroidBridge: "), 6);
}

TEST_F(JniBridgeTest, HasMethodMatchesKindAndSignature) {
    struct Case {
        Lookup lookup;
        bool isStatic;
        bool expected;
    };
    const Case cases[] = {
        {{"static activity getter", kActivity, kGetActivity, kGetActivitySig}, true, true},
        {{"consent method", kActivity, kAnswer, kAnswerSig}, false, true},
        {{"static asked as instance", kActivity, kGetActivity, kGetActivitySig}, false, false},
        {{"instance asked as static", kActivity, kAnswer, kAnswerSig}, true, false},
        {{"wrong signature", kActivity, kAnswer, "(I)V"}, false, false},
        {{"missing class", "org/brimvale/cpp/NoSuchActivity", kAnswer, kAnswerSig}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lookup.what);
        EXPECT_EQ(m_bridge.hasMethod(c.lookup.className, c.lookup.method, c.lookup.signature, c.isStatic), c.expected);
        EXPECT_FALSE(exceptionPending());
    }
    // Asking whether a method exists must not run it.
    EXPECT_EQ(recordedAnswers(), "");
}

TEST_F(JniBridgeTest, ActivityThatThrowsOrIsMissingReportsNothing) {
    testing_support::setActivityMode("null");
    EXPECT_EQ(m_bridge.callStaticObjectMethod(kActivity, kGetActivity, kGetActivitySig), nullptr);
    EXPECT_EQ(m_log.count("returned null"), 1);

    testing_support::setActivityMode("throw");
    EXPECT_EQ(m_bridge.callStaticObjectMethod(kActivity, kGetActivity, kGetActivitySig), nullptr);
    EXPECT_FALSE(exceptionPending());

    testing_support::setActivityMode("normal");
    auto activity = m_bridge.callStaticObjectMethod(kActivity, kGetActivity, kGetActivitySig);
    ASSERT_NE(activity, nullptr);
    // Switched only after the handle was obtained, so the exception comes from the answer method
    // and not from the getter.
    testing_support::setActivityMode("throw");
    EXPECT_FALSE(m_bridge.callVoidMethodWithBool(*activity, kActivity, kAnswer, kAnswerSig, true));
    EXPECT_FALSE(exceptionPending());
    // One line for the getter and one for the answer method.
    EXPECT_EQ(m_log.count("threw"), 2);

    // The bridge is still usable once the activity behaves again.
    testing_support::setActivityMode("normal");
    EXPECT_TRUE(m_bridge.callVoidMethodWithBool(*activity, kActivity, kAnswer, kAnswerSig, false));
    EXPECT_EQ(recordedAnswers(), "false");
}

TEST_F(JniBridgeTest, ExceptionLeftPendingByOthersDoesNotBreakTheCall) {
    JNIEnv* env = testEnv();
    ASSERT_NE(env, nullptr);
    jclass error = env->FindClass("java/lang/RuntimeException");
    ASSERT_NE(error, nullptr);
    env->ThrowNew(error, "left over");
    // DeleteLocalRef is among the few JNI functions allowed while an exception is pending; the
    // exception itself stays for the bridge to meet.
    env->DeleteLocalRef(error);

    EXPECT_TRUE(reportConsent(m_bridge, true));
    EXPECT_EQ(recordedAnswers(), "true");
}

// Repeated calls, failing and succeeding, on a thread that never returns to Java: every local
// reference must be released and every exception checked, or the JVM's JNI checks say so on
// stdout.
TEST_F(JniBridgeTest, RepeatedCallsLeaveNoLocalReferencesOrUncheckedExceptions) {
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(reportConsent(m_bridge, i % 2 == 0));
        EXPECT_FALSE(m_bridge.hasMethod(kActivity, "missing", kAnswerSig, false));
        EXPECT_EQ(m_bridge.callStaticObjectMethod("org/brimvale/cpp/NoSuchActivity", kGetActivity, kGetActivitySig),
                  nullptr);
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    // 200 rounds alternate true and false, giving 100 pairs of 11 characters; the last answer has
    // no comma after it, so the length is 1099.
    EXPECT_EQ(recordedAnswers().size(), 100 * std::string("true,false,").size() - 1);
}

TEST_F(JniBridgeTest, ThreadNotYetAttachedIsAttachedForTheCall) {
    bool reported = false;
    std::thread worker([&] {
        // Built and used on a thread the JVM has not seen, which has no JNI environment until it
        // is attached.
        wick::JniAndroidBridge bridge(testJvm());
        reported = reportConsent(bridge, false);
    });
    // The join orders the worker's write to reported before the read below.
    worker.join();
    EXPECT_TRUE(reported);
    EXPECT_EQ(recordedAnswers(), "false");
}

// Without a JVM (the desktop app), both stand-ins find nothing and say so once, however often
// the menu asks.
TEST(AndroidBridgeWithoutJvm, ReportsNothingAndLogsOnce) {
    wick::AbsentAndroidBridge absent;
    wick::JniAndroidBridge noVm(nullptr);
    wick::AndroidBridge* bridges[] = {&absent, &noVm};
    for (wick::AndroidBridge* bridge : bridges) {
        // A new capture for each bridge also resets the once-only memory, so the first bridge's
        // line cannot suppress the second's. Six failing calls must then give one line.
        LogCapture log;
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(reportConsent(*bridge, i % 2 == 0));
            EXPECT_FALSE(bridge->hasMethod(kActivity, kAnswer, kAnswerSig, false));
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].rfind("AndroidBridge: ", 0), 0u) << log.lines()[0];
    }
}

// The older activity (run with its own class path): found, but it has no consent method.
TEST(JniBridgeWithoutAnswerMethod, ActivityIsFoundButNothingIsReported) {
    // The variable is read when the JVM is first started, so it must be set before the process
    // makes any use of testJvm().
    if (!std::getenv("FABLEWICK_JVM_CLASSPATH"))
        GTEST_SKIP() << "needs the class path of the activity without the consent method (ctest sets it)";
    ASSERT_NE(testJvm(), nullptr);
    LogCapture log;
    wick::JniAndroidBridge bridge(testJvm());
    EXPECT_TRUE(bridge.hasMethod(kActivity, kGetActivity, kGetActivitySig, true));
    EXPECT_FALSE(bridge.hasMethod(kActivity, kAnswer, kAnswerSig, false));
    for (bool agreed : {true, false})
        EXPECT_FALSE(reportConsent(bridge, agreed));
    EXPECT_FALSE(exceptionPending());
    // Both reports fail on this same lookup, yet the line may appear only once.
    EXPECT_EQ(log.count("method org/brimvale/cpp/AppActivity.isUserAgreeYszc(Z)V not found"), 1);
}

} // namespace
