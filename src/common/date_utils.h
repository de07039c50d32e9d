#pragma once

// Wall-clock time for ids that must differ between installations.
class DateUtils {
public:
    // Whole seconds since the Unix epoch from the system clock (no fraction), as a double.
    static double getMillSecond();
};
