/*
 * Gives wall-clock time in whole seconds; calls within one second can return equal values.
 */
#include "common/date_utils.h"

#include <chrono>

double DateUtils::getMillSecond() {
    using namespace std::chrono;
    const auto secs = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<double>(secs);
}
