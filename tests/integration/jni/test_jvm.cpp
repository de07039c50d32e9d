/*
 * Keeps one JVM for the test process and reads or steers the Java test activity with raw JNI
 * calls, without going through the bridge under test. The first call to testJvm starts the VM;
 * testEnv then supplies an environment for whichever thread asks. The activity helpers look the
 * class up on each call, make one static call and clear any exception before they return.
 */
#include "integration/jni/test_jvm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace testing_support {

namespace {
constexpr const char* kActivity = "org/brimvale/cpp/AppActivity";

JavaVM* createJvm() {
    const char* env = std::getenv("FABLEWICK_JVM_CLASSPATH");
    // An empty variable counts as unset. The string must outlive JNI_CreateJavaVM, since the
    // option only points into it.
    std::string classPath = "-Djava.class.path=" + std::string(env && *env ? env : FABLEWICK_JVM_CLASSES);
    std::vector<JavaVMOption> options(4);
    options[0].optionString = classPath.data();
    // Leave SIGINT/SIGTERM/SIGQUIT to the test runner.
    options[1].optionString = const_cast<char*>("-Xrs");
    options[2].optionString = const_cast<char*>("-Xmx64m");
    // The JVM's own checks of JNI use: leaked local references and unchecked exceptions are
    // printed as warnings, a misuse that would corrupt the VM aborts.
    options[3].optionString = const_cast<char*>("-Xcheck:jni");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An unknown option makes the start fail instead of being dropped, so the JNI checks cannot
    // silently go missing.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* envOut = nullptr;
    if (JNI_CreateJavaVM(&vm, &envOut, &args) != JNI_OK)
        return nullptr;
    return vm;
}

jclass activityClass(JNIEnv* env) {
    jclass cls = env->FindClass(kActivity);
    if (!cls) {
        env->ExceptionClear();
        ADD_FAILURE() << "test activity class not on the class path";
    }
    return cls;
}
} // namespace

JavaVM* testJvm() {
    // Initialised once, even with several threads. A failed start is kept as null: later calls
    // report it again but do not retry.
    static JavaVM* s_vm = createJvm();
    if (!s_vm)
        ADD_FAILURE() << "could not start a JVM";
    return s_vm;
}

JNIEnv* testEnv() {
    JavaVM* vm = testJvm();
    if (!vm)
        return nullptr;
    void* env = nullptr;
    // GetEnv fails on a thread that is not attached; only then is the thread attached.
    if (vm->GetEnv(&env, JNI_VERSION_1_8) != JNI_OK && vm->AttachCurrentThread(&env, nullptr) != JNI_OK)
        return nullptr;
    return static_cast<JNIEnv*>(env);
}

std::string recordedAnswers() {
    JNIEnv* env = testEnv();
    if (!env)
        return "<no jvm>";
    jclass cls = activityClass(env);
    if (!cls)
        return "<no class>";
    // Differs from the empty string, so a failed read cannot pass for "no answers".
    std::string out = "<no answers method>";
    if (jmethodID id = env->GetStaticMethodID(cls, "answers", "()Ljava/lang/String;")) {
        auto s = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            s = nullptr;
        }
        if (s) {
            const char* chars = env->GetStringUTFChars(s, nullptr);
            out = chars;
            env->ReleaseStringUTFChars(s, chars);
            env->DeleteLocalRef(s);
        }
    }
    // This also wipes an exception left by the code under test, so check exceptionPending() before
    // reading the answers.
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return out;
}

namespace {
void callStatic(const char* method, const char* signature, const char* arg) {
    JNIEnv* env = testEnv();
    if (!env)
        return;
    jclass cls = activityClass(env);
    if (!cls)
        return;
    jmethodID id = env->GetStaticMethodID(cls, method, signature);
    if (!id) {
        env->ExceptionClear();
    } else if (arg) {
        jstring s = env->NewStringUTF(arg);
        env->CallStaticVoidMethod(cls, id, s);
        env->DeleteLocalRef(s);
    } else {
        env->CallStaticVoidMethod(cls, id);
    }
    env->ExceptionClear();
    env->DeleteLocalRef(cls);
}
} // namespace

void resetActivity() { callStatic("reset", "()V", nullptr); }
void setActivityMode(const char* mode) { callStatic("setMode", "(Ljava/lang/String;)V", mode); }

bool exceptionPending() {
    JNIEnv* env = testEnv();
    return env && env->ExceptionCheck();
}

} // namespace testing_support
