#pragma once

#include <string>
#include <vector>

namespace wick {
class Engine;
}

// The forms' requests that did not reach the server, kept so that the user's text is not lost.
// A form's first send is made as ever; when it fails (a network error, or a status other than
// 2xx) the request is written to "form_outbox.txt" in the writable folder, and sent again at the
// next start and whenever a form is next sent: oldest first, one at a time (each after the one
// before it was delivered), only to the server base it was meant for, at most kMostAttempts times
// in all. While requests wait, a new form's request joins the end of the line, so the server
// gets them in the order they were made. Main thread only.
class FormOutbox {
public:
    static constexpr int kMostAttempts = 5;
    static constexpr const char* kFileName = "form_outbox.txt";

    struct Entry {
        int attempts = 0; // sends made so far
        std::string base; // the server base it was made for
        std::string url;  // base + the form's path
        std::string body; // form-encoded, as first sent
    };

    // Sends a form's request (`base` the server base, `url` its address): at once when nothing
    // waits for that base, else behind what waits.
    static void send(wick::Engine& engine, const std::string& base, const std::string& url, const std::string& body);
    // Sends what waits for the engine's current server base (the start of the app calls it).
    static void resume(wick::Engine& engine);
    // What waits, oldest first (tests, dumps).
    [[nodiscard]] static std::vector<Entry> pending(wick::Engine& engine);
};
