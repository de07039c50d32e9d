#pragma once

#include <jni.h>

#include <string>

namespace testing_support {

// The JVM of this test process, started on first use on the calling thread and kept until the
// process ends (a process can create only one). Its class path is $FABLEWICK_JVM_CLASSPATH when
// set, else the build's compiled test activity. Fails the calling test when no JVM can start.
JavaVM* testJvm();
JNIEnv* testEnv();

// Read and steer the test activity (org.brimvale.cpp.AppActivity) directly over JNI.
std::string recordedAnswers();  // "true,false" in call order; "" when none
void resetActivity();           // no answers, normal mode
void setActivityMode(const char* mode); // "normal", "null" or "throw"

} // namespace testing_support
