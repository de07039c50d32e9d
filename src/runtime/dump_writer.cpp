/*
 * Writes the engine's present state as one JSON object for scripts and tests. A single JsonWriter
 * is handed down through the section writers, each of which adds its keys to the object that is
 * open at that moment, so the order of calls is the order of the output. The node tree is written
 * by recursion from the current screen, with the window size passed along to turn boxes into
 * percentages. Optional node details are left out when they have nothing to say, while a missing
 * scene, transition or tree is written as null.
 */
#include "runtime/dump_writer.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/nodes/sprite.h"
#include "engine/scene/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition.h"
#include "engine/services/audio_engine.h"
#include "engine/services/http_client.h"
#include "engine/services/simple_audio_engine.h"
#include "engine/services/url_opener.h"
#include "engine/services/user_default.h"
#include "runtime/json_writer.h"

namespace runtime {
namespace {

// Gives the object's own class rather than Node, since typeid on a reference to a polymorphic type
// looks at the actual object. If demangling fails, the raw type name is used instead.
std::string className(const wick::Node& n) {
    int status = 0;
    const char* mangled = typeid(n).name();
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : mangled;
    // The demangler allocates its result with malloc, so it is freed here, after the copy into
    // out. Freeing null after a failure does nothing.
    std::free(d);
    return out;
}

const char* stateName(wick::AudioState s) {
    switch (s) {
    case wick::AudioState::Error: return "error";
    case wick::AudioState::Initializing: return "initializing";
    case wick::AudioState::Playing: return "playing";
    case wick::AudioState::Paused: return "paused";
    }
    // Reached only by a value outside the listed states. With no default case above, compilers can
    // warn when a new state is not handled.
    return "";
}

} // namespace

namespace {

// What the node is and shows: kind, class, image (and whether a placeholder stands in), text,
// tag and name.
void writeIdentity(JsonWriter& j, const wick::Node& n) {
    j.key("kind");
    j.value(n.kind());
    j.key("class");
    j.value(className(n));
    if (auto img = n.describeImage(); !img.empty()) {
        j.key("image");
        j.value(img);
        // The image could not be loaded: a placeholder of its size stands in.
        if (const auto* sprite = dynamic_cast<const wick::Sprite*>(&n);
            sprite && sprite->getTexture() && sprite->getTexture()->isPlaceholder()) {
            // Written only when true, so a reader must take a missing key as no known placeholder.
            // Nodes that are not sprites never get it.
            j.key("placeholder");
            j.value(true);
        }
    }
    if (auto txt = n.describeText(); !txt.empty()) {
        j.key("text");
        j.value(txt);
    }
    j.key("tag");
    j.value(n.getTag());
    if (!n.getName().empty()) {
        j.key("name");
        j.value(n.getName());
    }
}

// Writes a two-number array under the key, first value first. The floats are widened to double
// because JsonWriter has no float overload, and a plain float would be ambiguous between its
// numeric ones.
void writePair(JsonWriter& j, const char* key, float first, float second) {
    j.key(key);
    j.beginArray();
    j.value(static_cast<double>(first));
    j.value(static_cast<double>(second));
    j.endArray();
}

// Where the node stands: position, scale, rotation, visibility, z-order, and its box on screen.
void writePlace(JsonWriter& j, const wick::Node& n, wick::Size win) {
    writePair(j, "position", n.getPositionX(), n.getPositionY());
    writePair(j, "scale", n.getScaleX(), n.getScaleY());
    // An unrotated node has no rotation key; readers take its absence as 0.
    if (n.getRotation() != 0.f) {
        j.key("rotation");
        j.value(static_cast<double>(n.getRotation()));
    }
    j.key("visible");
    j.value(n.isVisible());
    j.key("z");
    j.value(n.getLocalZOrder());
    // Where it is on screen, in window percent (x from the left, y from the bottom), for taps.
    const wick::Rect b = n.getWorldBoundingBox();
    // The order is left, bottom, width, height. In a window 960 wide, a box starting at 240 and 96
    // wide gives 25 and 10. Nothing is clamped, so a node partly off screen can give values below
    // 0 or edges beyond 100.
    j.key("box");
    j.beginArray();
    j.value(static_cast<double>(b.minX() / win.width * 100.f));
    j.value(static_cast<double>(b.minY() / win.height * 100.f));
    j.value(static_cast<double>(b.size.width / win.width * 100.f));
    j.value(static_cast<double>(b.size.height / win.height * 100.f));
    j.endArray();
}

// Writes the node, then its children in the order the node holds them, depth first. The window
// size goes down unchanged because every box is measured against the whole window, not the parent.
// A leaf has no children key.
void writeNode(JsonWriter& j, const wick::Node& n, wick::Size win) {
    j.beginObject();
    writeIdentity(j, n);
    writePlace(j, n, win);
    if (!n.getChildren().empty()) {
        j.key("children");
        j.beginArray();
        for (const auto& c : n.getChildren())
            writeNode(j, *c, win);
        j.endArray();
    }
    j.endObject();
}

// The running scene class, the transition under way, the clock and the node tree.
void writeScreen(JsonWriter& j, wick::Engine& e) {
    wick::Scene* screen = e.director().getCurrentScreen();
    j.key("scene");
    // The name comes from the screen's first child, not from the screen itself. With no screen, or
    // one without children, the scene is null.
    if (screen && !screen->getChildren().empty())
        j.value(className(*screen->getChildren().front()));
    else
        j.null();
    j.key("transition");
    // The transition is looked for in the running scene, while the node tree below comes from the
    // current screen. The cast also gives null when no scene is running.
    if (auto* t = dynamic_cast<wick::TransitionScene*>(e.director().getRunningScene())) {
        j.beginObject();
        j.key("kind");
        j.value(wick::transitionKindName(t->transitionKind()));
        j.key("progress");
        j.value(static_cast<double>(t->progress()));
        j.endObject();
    } else {
        j.null();
    }
    j.key("time");
    j.value(e.director().totalTime());
    j.key("nodes");
    if (screen)
        writeNode(j, *screen, e.director().getWinSize());
    else
        j.null();
}

// Every persisted key, ints as numbers.
void writeKeys(JsonWriter& j, wick::Engine& e) {
    j.key("keys");
    j.beginObject();
    for (const auto& entry : e.userDefault().allEntries()) {
        j.key(entry.key);
        // Integer entries are held as text and converted, so "42" comes out as the number 42.
        // Every other type is written as a string.
        if (entry.type == wick::UserDefault::ValueType::Integer)
            j.value(std::atoll(entry.value.c_str()));
        else
            j.value(entry.value);
    }
    j.endObject();
}

// The music, the effects played since the last dump and every recording.
void writeAudio(JsonWriter& j, wick::Engine& e) {
    j.key("audio");
    j.beginObject();
    j.key("music");
    j.value(e.simpleAudio().currentMusic());
    j.key("musicPlaying");
    j.value(e.simpleAudio().isBackgroundMusicPlaying());
    j.key("musicVolume");
    j.value(static_cast<double>(e.simpleAudio().backgroundMusicVolume()));
    j.key("effects");
    j.beginArray();
    // Taking the list changes the engine's state: a second dump right after this one does not
    // repeat these effects.
    for (const auto& f : e.simpleAudio().takeEffectsPlayed())
        j.value(f);
    j.endArray();
    j.key("recordings");
    j.beginArray();
    for (const auto& p : e.audio().plays()) {
        j.beginObject();
        j.key("id");
        j.value(p.id);
        j.key("path");
        j.value(p.path);
        j.key("state");
        j.value(stateName(p.state));
        j.key("position");
        j.value(static_cast<double>(p.position));
        j.key("duration");
        j.value(static_cast<double>(p.duration));
        j.endObject();
    }
    j.endArray();
    j.endObject();
}

// What went out of the app: the HTTP requests sent and the pages opened.
void writeOutgoing(JsonWriter& j, wick::Engine& e) {
    // Unlike the audio section, this one opens no object of its own: "http" and "urls" are keys of
    // the outermost object. Both arrays are present even when empty.
    j.key("http");
    j.beginArray();
    for (const auto& r : e.http().sentRequests()) {
        j.beginObject();
        j.key("method");
        j.value(r.method);
        j.key("url");
        j.value(r.url);
        j.key("body");
        j.value(r.body);
        j.endObject();
    }
    j.endArray();
    j.key("urls");
    j.beginArray();
    for (const auto& u : e.urlOpener().openedUrls())
        j.value(u);
    j.endArray();
}

} // namespace

// The section writers emit keys only, so they must run between beginObject and endObject.
std::string writeDump(wick::Engine& e) {
    JsonWriter j;
    j.beginObject();
    writeScreen(j, e);
    writeKeys(j, e);
    writeAudio(j, e);
    writeOutgoing(j, e);
    j.endObject();
    return j.str();
}

} // namespace runtime
