#pragma once

#include <memory>
#include <string>

namespace wick {

// A reference to an object on the Java side, kept alive while the handle lives.
class JavaObject {
public:
    virtual ~JavaObject() = default;
};

// Calls into the Java side of the app through JNI. On a desktop without a JVM every lookup fails
// and the caller goes on as if the Java side had no such class. Main thread only.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    // Calls a static method returning an object, e.g. ("org/brimvale/cpp/AppActivity",
    // "rtnActivity", "()Ljava/lang/Object;"). Null when the class or method is not found or the
    // call throws.
    virtual std::unique_ptr<JavaObject> callStaticObjectMethod(const std::string& className, const std::string& method,
                                                               const std::string& signature) = 0;
    // Looks up an instance method of `className` with a (Z)V signature and calls it on `target`.
    // False when the lookup fails (nothing is called) or the call throws.
    virtual bool callVoidMethodWithBool(JavaObject& target, const std::string& className, const std::string& method,
                                        const std::string& signature, bool value) = 0;
    // Whether the method exists, without calling it.
    virtual bool hasMethod(const std::string& className, const std::string& method, const std::string& signature,
                           bool isStatic) = 0;
};

} // namespace wick
