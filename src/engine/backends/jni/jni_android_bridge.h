#pragma once

#include <memory>
#include <string>

#include "engine/services/android_bridge.h"

// The VM handle as jni.h declares it; repeated here so callers need no JDK headers.
typedef struct JavaVM_ JavaVM;

namespace wick {

// The Android bridge over a real JVM, through the JNI function tables only (no libjvm symbol is
// linked, so the program starts where no JVM is installed). On Android the VM comes from the
// platform's JNI_OnLoad; on the desktop a test creates one.
//
// Every call gets the calling thread's environment, attaching the thread first when it is not
// attached yet (such a thread is detached again when it ends). A lookup that fails or a call that
// throws is cleared on the spot (no exception is left pending), reported as null / false and
// logged once under "AndroidBridge". Local references are released before each call returns.
//
// With a null VM every lookup fails, said once in the log, exactly like AbsentAndroidBridge.
// Objects returned by callStaticObjectMethod hold a global reference, released when the handle is
// destroyed; handles and the bridge need the VM to stay alive until they are gone. Main thread
// only, like every AndroidBridge.
class JniAndroidBridge final : public AndroidBridge {
public:
    explicit JniAndroidBridge(JavaVM* vm);

    // `signature` must take no arguments and return an object or an array ("()L...;" or
    // "()[..."); anything else is refused without calling, since the call passes no arguments.
    std::unique_ptr<JavaObject> callStaticObjectMethod(const std::string& className, const std::string& method,
                                                       const std::string& signature) override;
    // `signature` must be "(Z)V"; `target` must come from this kind of bridge and be an instance
    // of `className`. Otherwise nothing is called and the result is false.
    bool callVoidMethodWithBool(JavaObject& target, const std::string& className, const std::string& method,
                                const std::string& signature, bool value) override;
    bool hasMethod(const std::string& className, const std::string& method, const std::string& signature,
                   bool isStatic) override;

private:
    JavaVM* m_vm;
};

} // namespace wick
