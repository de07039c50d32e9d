#pragma once

#include <jni.h>

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// The JVM of this test process, started on first use on the calling thread and kept until the
// process ends (a process can create only one). Its class path is $FABLEWICK_JVM_CLASSPATH when
// set, else the build's compiled test activity. Fails the calling test when no JVM can start.
JavaVM* testJvm();
JNIEnv* testEnv();

// Read and steer the test activity (org.brimvale.cpp.AppActivity) directly over JNI.
std::string recordedAnswers();          // "true,false" in call order; "" when none
void resetActivity();                   // no answers, normal mode
void setActivityMode(const char* mode); // "normal", "null" or "throw"

// True when the test thread's JNI environment has an exception nobody cleared.
bool exceptionPending();

// A test on the shared JVM: the activity starts clean, and no test may leave an exception behind.
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testJvm(), nullptr);
        resetActivity();
    }
    void TearDown() override {
        EXPECT_FALSE(exceptionPending());
        resetActivity();
    }
};

} // namespace testing_support
