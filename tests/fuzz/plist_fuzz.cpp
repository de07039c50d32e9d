// The strings dictionary reader on any bytes (XML or binary property lists): it loads a dictionary
// or refuses and stays empty; lookups afterwards are safe either way.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/services/configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wick::Configuration config;
    const bool loaded = config.loadFromMemory(std::span<const uint8_t>(data, size));
    if (!loaded && config.size() != 0)
        std::abort();
    (void)config.valueForKey("search_default_word");
    (void)config.hasKey("");
    return 0;
}
