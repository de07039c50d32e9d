#include "engine/backends/jni/jni_android_bridge.h"

#include "engine/base/log.h"

#if defined(FABLEWICK_HAVE_JNI)
#include <jni.h>
#endif

namespace wick {

namespace {
constexpr const char* kSubsystem = "AndroidBridge";

void reportOnce(const std::string& message) { logOnce(LogLevel::Warn, kSubsystem, message); }

// Joins the three parts for log messages, for example "a/B.run(Z)V".
std::string describe(const std::string& className, const std::string& method, const std::string& signature) {
    return className + "." + method + signature;
}
} // namespace

#if defined(FABLEWICK_HAVE_JNI)

namespace {

// Detaches, when the thread ends, a thread that the bridge attached itself. A thread attached by
// someone else (the VM's creator, or Java calling into us) is never detached here.
struct ThreadAttachment {
    // Null until environment() attaches this thread, and while it is null the destructor does
    // nothing.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm)
            vm->DetachCurrentThread();
    }
};
// One per thread, because DetachCurrentThread() acts on the thread that calls it. The thread_local
// destructor runs on that very thread as it ends.
thread_local ThreadAttachment t_attachment;

// The calling thread's environment; null (logged once) when the thread cannot be attached.
JNIEnv* environment(JavaVM* vm) {
    void* env = nullptr;
    // GetEnv() also tells whether the thread is attached. A thread that already is returns below
    // and never sets t_attachment, so it is not detached by us.
    jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (rc == JNI_OK)
        return static_cast<JNIEnv*>(env);
    if (rc == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(&env, nullptr) == JNI_OK) {
            if (!t_attachment.vm)
                t_attachment.vm = vm;
            return static_cast<JNIEnv*>(env);
        }
        reportOnce("could not attach this thread to the JVM");
        return nullptr;
    }
    reportOnce("the JVM does not offer JNI 1.6");
    return nullptr;
}

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    // ExceptionCheck() creates no local reference to the exception, so there is nothing to release
    // afterwards.
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

// Deletes a local reference when it goes out of scope, so no early return keeps one alive on a
// thread that may never return to Java to free its locals.
class LocalRef {
public:
    // Takes ownership of `ref`, which may be null when the lookup or call that produced it failed.
    LocalRef(JNIEnv* env, jobject ref) : m_env(env), m_ref(ref) {}
    ~LocalRef() {
        if (m_ref)
            m_env->DeleteLocalRef(m_ref);
    }
    // A copy would delete the same local reference twice.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    [[nodiscard]] jobject get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }

private:
    JNIEnv* m_env;
    jobject m_ref;
};

// A Java object kept beyond the call that returned it. It owns a global reference, since a local
// one is valid only on its own thread and for a limited time.
class JniJavaObject final : public JavaObject {
public:
    JniJavaObject(JavaVM* vm, jobject global) : m_vm(vm), m_global(global) {}
    ~JniJavaObject() override {
        // The environment is fetched again because the handle may be destroyed on another thread
        // than the one that made it. DeleteGlobalRef() is allowed while an exception is pending,
        // so nothing needs clearing first.
        if (JNIEnv* env = environment(m_vm))
            env->DeleteGlobalRef(m_global);
    }
    JniJavaObject(const JniJavaObject&) = delete;
    JniJavaObject& operator=(const JniJavaObject&) = delete;

    [[nodiscard]] JavaVM* vm() const { return m_vm; }
    [[nodiscard]] jobject get() const { return m_global; }

private:
    JavaVM* m_vm;
    jobject m_global;
};

// An environment with no exception pending. One left over from someone else's call would make
// every JNI function we call next undefined, so it is cleared (and said once) first.
JNIEnv* cleanEnvironment(JavaVM* vm) {
    JNIEnv* env = environment(vm);
    if (env && clearException(env))
        reportOnce("an exception was already pending before a Java call; cleared");
    return env;
}

// The class, or an empty reference with the failure cleared and logged once.
jclass findClass(JNIEnv* env, const std::string& className) {
    jclass cls = env->FindClass(className.c_str());
    // clearException() stands first so that it runs whatever FindClass() returned. A failed lookup
    // leaves a Java exception pending, which would spoil the next JNI call.
    if (clearException(env) || !cls) {
        if (cls)
            env->DeleteLocalRef(cls);
        reportOnce("class " + className + " not found");
        return nullptr;
    }
    return cls;
}

// Static and instance methods have separate lookups, so a method of the wrong kind counts as not
// found. As in findClass(), the exception of a failed lookup is cleared before the null is
// returned.
jmethodID findMethod(JNIEnv* env, jclass cls, const std::string& className, const std::string& method,
                     const std::string& signature, bool isStatic) {
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, method.c_str(), signature.c_str())
                            : env->GetMethodID(cls, method.c_str(), signature.c_str());
    if (clearException(env) || !id) {
        reportOnce(std::string(isStatic ? "static method " : "method ") + describe(className, method, signature) +
                   " not found");
        return nullptr;
    }
    return id;
}

// One method of one class on the calling thread: the environment (no exception pending), the
// class and the method, each failure cleared and logged once. Usable (true) only when all three
// were found; the class reference lives as long as the lookup.
class MethodLookup {
public:
    MethodLookup(JavaVM* vm, const std::string& className, const std::string& method, const std::string& signature,
                 bool isStatic)
        : m_env(cleanEnvironment(vm)), m_class(m_env, m_env ? findClass(m_env, className) : nullptr) {
        if (m_class)
            m_id = findMethod(m_env, cls(), className, method, signature, isStatic);
    }
    explicit operator bool() const { return m_id != nullptr; }
    [[nodiscard]] JNIEnv* env() const { return m_env; }
    [[nodiscard]] jclass cls() const { return static_cast<jclass>(m_class.get()); }
    [[nodiscard]] jmethodID id() const { return m_id; }

private:
    JNIEnv* m_env;
    LocalRef m_class;
    jmethodID m_id = nullptr;
};

// Accepts "()Ljava/lang/String;" and "()[I"; refuses "()V" and "(I)[I". The size test comes first
// so that signature[2] exists. The rest of the text is left for the method lookup to match.
bool returnsObjectWithoutArguments(const std::string& signature) {
    return signature.size() > 2 && signature.compare(0, 2, "()") == 0 && (signature[2] == 'L' || signature[2] == '[');
}

} // namespace

JniAndroidBridge::JniAndroidBridge(JavaVM* vm) : m_vm(vm) {}

std::unique_ptr<JavaObject> JniAndroidBridge::callStaticObjectMethod(const std::string& className,
                                                                     const std::string& method,
                                                                     const std::string& signature) {
    if (!m_vm) {
        reportOnce("no JVM; Java calls report nothing");
        return nullptr;
    }
    if (!returnsObjectWithoutArguments(signature)) {
        reportOnce("refused " + describe(className, method, signature) +
                   ": not a call without arguments returning an object");
        return nullptr;
    }
    const MethodLookup lookup(m_vm, className, method, signature, true);
    if (!lookup)
        return nullptr;
    JNIEnv* env = lookup.env();
    LocalRef result(env, env->CallStaticObjectMethod(lookup.cls(), lookup.id()));
    if (clearException(env)) {
        reportOnce(describe(className, method, signature) + " threw an exception");
        return nullptr;
    }
    if (!result) {
        reportOnce(describe(className, method, signature) + " returned null");
        return nullptr;
    }
    jobject global = env->NewGlobalRef(result.get());
    if (!global) {
        clearException(env);
        reportOnce("out of memory holding the result of " + describe(className, method, signature));
        return nullptr;
    }
    return std::make_unique<JniJavaObject>(m_vm, global);
}

bool JniAndroidBridge::callVoidMethodWithBool(JavaObject& target, const std::string& className,
                                              const std::string& method, const std::string& signature, bool value) {
    if (!m_vm) {
        reportOnce("no JVM; Java calls report nothing");
        return false;
    }
    if (signature != "(Z)V") {
        reportOnce("refused " + describe(className, method, signature) + ": not a (Z)V method");
        return false;
    }
    auto* object = dynamic_cast<JniJavaObject*>(&target);
    if (!object || object->vm() != m_vm) {
        reportOnce("refused " + describe(className, method, signature) + ": the target is not an object of this JVM");
        return false;
    }
    const MethodLookup lookup(m_vm, className, method, signature, false);
    if (!lookup)
        return false;
    JNIEnv* env = lookup.env();
    // Calling a method of one class on an object of another is undefined in JNI; check first.
    if (!env->IsInstanceOf(object->get(), lookup.cls())) {
        reportOnce("refused " + describe(className, method, signature) + ": the target is not a " + className);
        return false;
    }
    env->CallVoidMethod(object->get(), lookup.id(), static_cast<jboolean>(value ? JNI_TRUE : JNI_FALSE));
    if (clearException(env)) {
        reportOnce(describe(className, method, signature) + " threw an exception");
        return false;
    }
    return true;
}

bool JniAndroidBridge::hasMethod(const std::string& className, const std::string& method, const std::string& signature,
                                 bool isStatic) {
    if (!m_vm) {
        reportOnce("no JVM; Java calls report nothing");
        return false;
    }
    return static_cast<bool>(MethodLookup(m_vm, className, method, signature, isStatic));
}

#else // no JDK headers at build time: the same contract, with every lookup failing.

JniAndroidBridge::JniAndroidBridge(JavaVM* vm) : m_vm(vm) {}

std::unique_ptr<JavaObject> JniAndroidBridge::callStaticObjectMethod(const std::string& className,
                                                                     const std::string& method,
                                                                     const std::string& signature) {
    reportOnce("built without JNI; " + describe(className, method, signature) + " not found");
    return nullptr;
}

bool JniAndroidBridge::callVoidMethodWithBool(JavaObject&, const std::string& className, const std::string& method,
                                              const std::string& signature, bool) {
    reportOnce("built without JNI; " + describe(className, method, signature) + " not found");
    return false;
}

// Answers false without a log line, unlike the two calls above.
bool JniAndroidBridge::hasMethod(const std::string&, const std::string&, const std::string&, bool) { return false; }

#endif

} // namespace wick
