#pragma once

#include "engine/services/android_bridge.h"
#include <memory>
#include <string>

namespace wick {

// The desktop stand-in when no JVM runs: every lookup fails, said once in the log.
class AbsentAndroidBridge final : public AndroidBridge {
public:
    std::unique_ptr<JavaObject> callStaticObjectMethod(const std::string&, const std::string&,
                                                       const std::string&) override;
    bool callVoidMethodWithBool(JavaObject&, const std::string&, const std::string&, const std::string&, bool) override;
    bool hasMethod(const std::string&, const std::string&, const std::string&, bool) override;
};

} // namespace wick
