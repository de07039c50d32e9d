#include "engine/backends/sdl/sdl_text_engine.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/log.h"

extern char** environ;

namespace wick {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int pixelSize(const FontStyle& style) { return std::max(1, static_cast<int>(std::lround(style.size))); }

// Runs `argv` and returns what it wrote on stdout, nothing when it cannot start or fails.
std::optional<std::string> captureOutput(const std::vector<std::string>& args) {
#if defined(__EMSCRIPTEN__)
    (void)args; // a browser page starts no programs: only the bundled font is there
    return std::nullopt;
#else
    int fds[2];
    // Close-on-exec, so that no other child started meanwhile keeps the pipe open.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    std::string out;
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n > 0)
            out.append(buf, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
#endif
}

} // namespace

std::optional<FontFace> SdlTextEngine::fontconfigMatch(const std::string& pattern) {
    auto out = captureOutput({"fc-match", "-f", "%{file}\n%{index}\n", pattern});
    if (!out)
        return std::nullopt;
    const size_t nl = out->find('\n');
    if (nl == std::string::npos || nl == 0)
        return std::nullopt;
    FontFace face;
    face.path = out->substr(0, nl);
    face.index = std::strtol(out->c_str() + nl + 1, nullptr, 10);
    if (!isRegularFile(face.path))
        return std::nullopt;
    return face;
}

std::optional<long> SdlTextEngine::faceIndexOf(const std::string& path, const std::string& family, long expected) {
    if (!isRegularFile(path) || TTF_Init() != 0)
        return std::nullopt;
    std::optional<long> found;
    auto familyAt = [&](long index) {
        TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 12, index);
        if (!f)
            return std::string();
        const char* name = TTF_FontFaceFamilyName(f);
        std::string n = name ? name : "";
        TTF_CloseFont(f);
        return n;
    };
    // The expected face first: one open in the usual case.
    if (familyAt(expected) == family) {
        found = expected;
    } else if (TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 12, 0)) {
        const long faces = TTF_FontFaces(f);
        TTF_CloseFont(f);
        for (long i = 0; i < faces && !found; ++i)
            if (familyAt(i) == family)
                found = i;
    }
    TTF_Quit();
    return found;
}

std::optional<FontFace> SdlTextEngine::findDefaultFace(const std::string& assetsDir) {
    std::string bundled = assetsDir;
    if (!bundled.empty() && bundled.back() != '/')
        bundled += '/';
    bundled += "fonts/NotoSansCJK-Regular.ttc";
    // The collection's faces are ordered JP, KR, SC, ...; the name is checked in case a build
    // ships another order.
    if (auto index = faceIndexOf(bundled, "Noto Sans CJK SC", 2))
        return FontFace{bundled, *index};
    return fontconfigMatch("Noto Sans CJK SC");
}

SdlTextEngine::SdlTextEngine(FontFace face) : m_face(std::move(face)) {
    if (TTF_Init() != 0) {
        logOnce(LogLevel::Error, "Text", std::string("cannot start the font library: ") + TTF_GetError());
        return;
    }
    m_ttfStarted = true;
    // Opening once here tells available() the truth before any label asks.
    TTF_Font* probe = m_face.path.empty() ? nullptr : TTF_OpenFontIndex(m_face.path.c_str(), 12, m_face.index);
    if (!probe) {
        logOnce(LogLevel::Error, "Text",
                "cannot open the font " + m_face.path + " face " + std::to_string(m_face.index) +
                    "; texts will not be drawn");
        return;
    }
    m_font = probe;
    m_fontSize = 12;
    m_available = true;
}

SdlTextEngine::~SdlTextEngine() {
    if (m_font)
        TTF_CloseFont(m_font);
    if (m_ttfStarted)
        TTF_Quit();
}

TTF_Font* SdlTextEngine::fontFor(const FontStyle& style) {
    if (!m_available)
        return nullptr;
    // One open face for every size: a face of the CJK font holds megabytes of tables, so a face
    // per size cost more than all the start-up images. Changing the size keeps the face and
    // drops only the glyph cache; labels keep their rasters, so sizes change rarely.
    const int px = pixelSize(style);
    if (px != m_fontSize) {
        if (TTF_SetFontSize(m_font, px) != 0) {
            logOnce(LogLevel::Warn, "Text", "cannot set the font to size " + std::to_string(px));
            return nullptr;
        }
        m_fontSize = px;
    }
    return m_font;
}

int SdlTextEngine::lineHeight(const FontStyle& style) {
    TTF_Font* f = fontFor(style);
    if (!f)
        return static_cast<int>(style.size * 1.2f);
    return std::max(TTF_FontLineSkip(f), 1);
}

int SdlTextEngine::measure(const FontStyle& style, std::string_view text) {
    TTF_Font* f = fontFor(style);
    if (!f || text.empty())
        return 0;
    const std::string s(text); // SDL_ttf wants a terminated string
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

Image SdlTextEngine::renderLine(const FontStyle& style, std::string_view text) {
    TTF_Font* f = fontFor(style);
    if (!f || text.empty())
        return {};
    const std::string s(text);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs)
        return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba)
        return {};
    // Exactly one line high, so that TextLayout can stack lines at lineHeight() steps.
    const int width = std::max(measure(style, text), 1);
    Image img(width, lineHeight(style));
    const int rows = std::min(img.height, rgba->h);
    const int cols = std::min(width, rgba->w);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rows; ++y) {
        const uint8_t* row = src + static_cast<size_t>(y) * rgba->pitch;
        for (int x = 0; x < cols; ++x) {
            uint8_t* d = img.pixel(x, y);
            d[0] = d[1] = d[2] = 255;
            d[3] = row[x * 4 + 3];
        }
    }
    SDL_FreeSurface(rgba);
    return img;
}

} // namespace wick
