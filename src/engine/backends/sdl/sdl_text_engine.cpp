#include "engine/backends/sdl/sdl_text_engine.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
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

// A size in quarter pixels: whole sizes as they are asked for, others (text made at the size a
// scaled label shows it) to the nearest quarter, so a 35 px label shown at half size is drawn at
// 17.5 px, not 18.
int quarterPixels(const FontStyle& style) {
    const float whole = std::round(style.size);
    const float size = std::fabs(style.size - whole) < 1e-3f ? whole : style.size;
    return std::max(4, static_cast<int>(std::lround(size * 4.f)));
}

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
    // The content build cuts the Simplified Chinese face out of the system's collection, keeping
    // the characters the app can show or be typed; the name is checked in case a build ships
    // another face under the file name.
    bundled += "fonts/NotoSansCJKsc-Subset.otf";
    if (auto index = faceIndexOf(bundled, "Noto Sans CJK SC", 0))
        return FontFace{bundled, *index};
    return fontconfigMatch("Noto Sans CJK SC");
}

SdlTextEngine::SdlTextEngine(FontFace face) : m_face(std::move(face)) {
    if (TTF_Init() != 0) {
        logOnce(LogLevel::Error, "Text", std::string("cannot start the font library: ") + TTF_GetError());
        return;
    }
    m_ttfStarted = true;
    // The face is read from memory: the file is mapped once, so glyphs are taken from memory
    // instead of a seek and a read of the file each. Opening here tells available() the truth
    // before any label asks.
    TTF_Font* probe = nullptr;
    if (mapFile()) {
        SDL_RWops* bytes = SDL_RWFromConstMem(m_mapped, static_cast<int>(m_mappedSize));
        probe = bytes ? TTF_OpenFontIndexRW(bytes, 1, 12, m_face.index) : nullptr;
    }
    if (!probe) {
        logOnce(LogLevel::Error, "Text",
                "cannot open the font " + m_face.path + " face " + std::to_string(m_face.index) +
                    "; texts will not be drawn");
        return;
    }
    m_faces.push_back({12 * 4, probe, 0});
    m_available = true;
}

bool SdlTextEngine::mapFile() {
    if (m_face.path.empty())
        return false;
    const int fd = ::open(m_face.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // The size must fit the memory stream's int; a font file is far smaller.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > INT_MAX) {
        ::close(fd);
        return false;
    }
    void* at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED)
        return false;
    m_mapped = at;
    m_mappedSize = static_cast<size_t>(st.st_size);
    return true;
}

SdlTextEngine::~SdlTextEngine() {
    for (const auto& face : m_faces)
        TTF_CloseFont(face.font);
    if (m_ttfStarted)
        TTF_Quit();
    if (m_mapped)
        ::munmap(m_mapped, m_mappedSize);
}

bool SdlTextEngine::setSize(TTF_Font* font, int quarters) {
    // Whole pixel sizes at 72 dpi, exactly as before; quarter sizes as quarter points at 18 dpi.
    const int set =
        quarters % 4 == 0 ? TTF_SetFontSize(font, quarters / 4) : TTF_SetFontSizeDPI(font, quarters, 18, 18);
    if (set != 0)
        logOnce(LogLevel::Warn, "Text", "cannot set the font to size " + std::to_string(quarters / 4.f));
    return set == 0;
}

TTF_Font* SdlTextEngine::fontFor(const FontStyle& style) {
    if (!m_available)
        return nullptr;
    // A few faces, each at one size: a label is laid out at its own size and drawn at the size
    // it is shown, and changing a face's size drops its glyph cache, so one face for both would
    // make every glyph twice. They all read the one mapped file.
    const int quarters = quarterPixels(style);
    ++m_uses;
    for (auto& face : m_faces) {
        if (face.quarters == quarters) {
            face.lastUse = m_uses;
            return face.font;
        }
    }
    if (m_faces.size() < kMostFaces) {
        SDL_RWops* bytes = SDL_RWFromConstMem(m_mapped, static_cast<int>(m_mappedSize));
        TTF_Font* font = bytes ? TTF_OpenFontIndexRW(bytes, 1, 12, m_face.index) : nullptr;
        if (font && setSize(font, quarters)) {
            m_faces.push_back({quarters, font, m_uses});
            return font;
        }
        if (font)
            TTF_CloseFont(font);
    }
    // The face used longest ago takes the new size.
    auto oldest = std::min_element(m_faces.begin(), m_faces.end(),
                                   [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
    if (!setSize(oldest->font, quarters)) {
        oldest->quarters = 0; // its size is not known now
        return nullptr;
    }
    oldest->quarters = quarters;
    oldest->lastUse = m_uses;
    return oldest->font;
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
