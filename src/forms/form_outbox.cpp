/*
 * Keeps undelivered requests in a text file that is read anew for each operation, so the file and
 * not memory holds the queue. A first send that fails appends its request. Resends form a chain:
 * sendNext posts the oldest entry for the current base, and resent, on a good answer, removes it
 * and calls sendNext again. A failed resend ends the chain until resume, or a send that joins the
 * queue, starts it anew. s_sendingFor keeps a second chain from starting while an answer is
 * awaited.
 */
#include "forms/form_outbox.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/base/log.h"
#include "engine/engine.h"
#include "engine/services/configuration.h"
#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"

namespace {

// One line a request: attempts, base, URL and body, separated by tabs. None of them can hold a
// tab or a line break: the base and URL are checked addresses, the body is form-encoded.
constexpr char kSeparator = '\t';

// The engine whose resend of the outbox is on its way; the next waits for its answer.
const wick::Engine* s_sendingFor = nullptr;

std::string outboxPath(wick::Engine& engine) { return engine.files().writablePath() + FormOutbox::kFileName; }

bool delivered(const wick::HttpResponse& r) { return r.succeeded && r.statusCode >= 200 && r.statusCode < 300; }

// False for a field whose tab or line break would split the record; send keeps such a request out
// of the file.
bool fits(std::string_view field) { return field.find_first_of("\t\r\n") == std::string_view::npos; }

// Returns the entries in file order, which is oldest first because new ones are appended. A file
// that cannot be read gives an empty list.
std::vector<FormOutbox::Entry> load(wick::Engine& engine) {
    std::vector<FormOutbox::Entry> out;
    const auto bytes = engine.files().readFile(outboxPath(engine));
    if (!bytes)
        return out;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        std::string_view fields[4];
        size_t from = 0;
        int n = 0;
        // Splits at the first three tabs; the fourth field takes the rest of the line. Setting
        // from to size + 1 ends the loop, while from == size still yields one empty field. So "1",
        // base, URL and a closing tab count as four fields with an empty body, but without that
        // last tab n stops at 3 and the line is dropped.
        for (; n < 4 && from <= line.size(); ++n) {
            const size_t tab = n < 3 ? line.find(kSeparator, from) : std::string_view::npos;
            fields[n] = line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from);
            from = tab == std::string_view::npos ? line.size() + 1 : tab + 1;
        }
        FormOutbox::Entry e;
        const auto [ptr, ec] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), e.attempts);
        // The attempts field must be a number to its last character: "2x" parses as 2 but leaves
        // ptr short of the end, so the line is dropped.
        if (n != 4 || ec != std::errc() || ptr != fields[0].data() + fields[0].size() || fields[2].empty()) {
            wick::logOnce(wick::LogLevel::Warn, "Forms", "a damaged line of the outbox was dropped");
            continue;
        }
        e.base = fields[1];
        e.url = fields[2];
        e.body = fields[3];
        out.push_back(std::move(e));
    }
    return out;
}

// Rewrites the whole file from the list, so lines that load dropped disappear from it here. An
// empty list removes the file.
void save(wick::Engine& engine, const std::vector<FormOutbox::Entry>& entries) {
    const std::string path = outboxPath(engine);
    if (entries.empty()) {
        if (engine.files().isFileExist(path))
            (void)engine.files().removeFile(path);
        return;
    }
    std::string text;
    for (const FormOutbox::Entry& e : entries)
        text += std::to_string(e.attempts) + kSeparator + e.base + kSeparator + e.url + kSeparator + e.body + '\n';
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    if (!engine.files().writeFileAtomically(path, {data, text.size()}))
        wick::logError("Forms", "the outbox could not be written; unsent requests may be lost");
}

std::string currentBase(wick::Engine& engine) { return engine.settings().valueForKey("server_base"); }

void sendNext(wick::Engine& engine);

// The answer to a resend of the oldest waiting request for `base`.
void resent(const wick::Engine* from, const FormOutbox::Entry& sent, bool ok) {
    // The answer may arrive after its engine is gone or replaced; the flag and the current
    // engine's file are then left alone.
    if (!wick::Engine::exists() || &wick::Engine::current() != from)
        return;
    s_sendingFor = nullptr;
    wick::Engine& engine = wick::Engine::current();
    // Read again because send may have appended requests while this one was under way. The entry
    // is therefore found by its content, not by a remembered position.
    std::vector<FormOutbox::Entry> entries = load(engine);
    auto it = std::find_if(entries.begin(), entries.end(), [&](const FormOutbox::Entry& e) {
        return e.base == sent.base && e.url == sent.url && e.body == sent.body;
    });
    if (it == entries.end())
        return;
    if (ok) {
        entries.erase(it);
        save(engine, entries);
        sendNext(engine);
        return;
    }
    // A request whose first send failed is stored with 1 attempt, so its fourth failed resend
    // makes 5 and drops it. One that joined the queue unsent starts at 0 and gets five resends.
    if (++it->attempts >= FormOutbox::kMostAttempts) {
        wick::logWarn("Forms", "a request was given up after " + std::to_string(it->attempts) + " attempts");
        entries.erase(it);
    }
    save(engine, entries); // the rest waits for the next start or the next form
}

void sendNext(wick::Engine& engine) {
    if (s_sendingFor == &engine)
        return;
    const std::string base = currentBase(engine);
    const std::vector<FormOutbox::Entry> entries = load(engine);
    // Entries for other bases are passed over and stay in the file until their base is current
    // again.
    auto it = std::find_if(entries.begin(), entries.end(), [&](const FormOutbox::Entry& e) { return e.base == base; });
    if (it == entries.end())
        return;
    // Set before the send, so that the answer, whenever it comes, finds the flag to clear.
    s_sendingFor = &engine;
    wick::HttpRequest request;
    request.method = wick::HttpRequest::Method::Post;
    request.url = it->url;
    request.body = it->body;
    // Captures a copy of the entry, since the local list is gone by the time the answer arrives.
    request.onComplete = [from = &engine, sent = *it](const wick::HttpResponse& r) {
        resent(from, sent, delivered(r));
    };
    engine.http().send(std::move(request));
}

} // namespace

void FormOutbox::send(wick::Engine& engine, const std::string& base, const std::string& url, const std::string& body) {
    std::vector<Entry> entries = load(engine);
    // Only requests for the same base count as a queue; those for another base do not hold this
    // one back.
    const bool waiting = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.base == base; });
    if (waiting && fits(base) && fits(url) && fits(body)) {
        entries.push_back({0, base, url, body});
        save(engine, entries);
        sendNext(engine);
        return;
    }
    wick::HttpRequest request;
    request.method = wick::HttpRequest::Method::Post;
    request.url = url;
    request.body = body;
    // Runs when the form may be gone: it touches only the outbox file.
    request.onComplete = [base, url, body](const wick::HttpResponse& r) {
        if (delivered(r) || !wick::Engine::exists() || !(fits(base) && fits(url) && fits(body)))
            return;
        wick::Engine& e = wick::Engine::current();
        std::vector<Entry> kept = load(e);
        // Starts at 1 because the send that just failed counts towards the limit.
        kept.push_back({1, base, url, body});
        save(e, kept);
    };
    engine.http().send(std::move(request));
}

void FormOutbox::resume(wick::Engine& engine) { sendNext(engine); }

std::vector<FormOutbox::Entry> FormOutbox::pending(wick::Engine& engine) { return load(engine); }
