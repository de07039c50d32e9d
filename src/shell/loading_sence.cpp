#include "shell/loading_sence.h"

#include <system_error>
#include <thread>

#include "common/layout_grid.h"
#include "common/router.h"
#include "common/sounds.h"
#include "common/texts.h"
#include "data/database_copy_gate.h"
#include "engine/base/log.h"
#include "engine/base/threads.h"
#include "engine/engine.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/services/file_utils.h"
#include "shell/menu_sence.h"

// GateSence builds one list entry per unit of this count and checks its start entry against it.
// The "gatebg_" row in preloadImages carries its own count, so the two have to be changed
// together.
int LoadingSence::objNum = 3;

std::shared_ptr<wick::Scene> LoadingSence::createScene() { return wrapInScene(create()); }

std::shared_ptr<LoadingSence> LoadingSence::create() { return wick::makeNode<LoadingSence>(); }

const std::vector<std::string>& LoadingSence::preloadImages() {
    static const std::vector<std::string> s_images = [] {
        std::vector<std::string> v = {
            "btn_exit.png",
            "btn_fallback.png",
            "btn_main.png",
            "btn_next.png",
            "btn_prev.png",
            "btn_retry.png",
            "btn_sound_close.png",
            "btn_sound_open.png",
            "btn_start.png",
            "btn_start1.png",
            "ball.png",
            "ball_selected.png",
            "game_bushu.png",
            "game_gate.png",
            "game_jilu.png",
            "game_time.png",
            "game_star.png",
            "game_top.png",
            "game_top_small.png",
            "gatebg.png",
            "menubg.png",
            "progess.png",
            "progessbg.png",
            "resultbg.png",
            "resultbg_fail.png",
            "resultbg_finish.png",
            "resultbg_success.png",
            "sunshine.png",
            "yszc_bg.png",
            "yszc_btn_cancel.png",
            "yszc_btn_ok.png",
            "yszc_showbtn1.png",
            "yszc_showbtn2.png",
            "yszc_blackbg.png",
            "yszc_btn_back.png",
            "yszc_btn_second_exit.png",
            "yszc_btn_second_ok.png",
        };
        const struct {
            const char* prefix;
            int count;
        } series[] = {{"bigboom_", 3}, {"fog_", 4}, {"firework", 6}, {"title_", 6}, {"gatebg_", 3}};
        for (const auto& s : series)
            for (int i = 1; i <= s.count; ++i)
                v.push_back(Texts::frameName(s.prefix, i));
        return v;
    }();
    return s_images;
}

int LoadingSence::percentFor(int loaded, int total) {
    // Nothing to load counts as finished, which also keeps the division below away from zero.
    if (total <= 0)
        return 100;
    // The cast drops the fraction: 1 of 59 is 1.69 and shows 1, 58 of 59 is 98.3 and shows 98. So
    // 100 appears only once the last image is in.
    return static_cast<int>(static_cast<float>(loaded) / static_cast<float>(total) * 100.f);
}

bool LoadingSence::init() {
    if (!initScene(RandomSeed::Untouched))
        return false;
    auto& cache = wick::Engine::current().textureCache();

    // Synchronously through the cache, so the background is there in the first frame.
    auto background = wick::Sprite::create(nodeContext(), "menubg.png");
    background->setPosition(LayoutGrid::gridPosition(50, 50));
    LayoutGrid::applyGridScale(*background, 1.f);
    addChild(background, -1);

    m_captionLabel = addGridLabel(Texts::text("loading"), 30, 0.50f, 0.55f, {.scale = 1.f});
    m_percentLabel = addGridLabel("0%", 30, 0.50f, 0.48f, {.scale = 1.f});

    // A start ended in the middle of the copy leaves its temporary file (the size of the database)
    // behind; this start may end early too, so they go now rather than with its own copy.
    auto& files = wick::Engine::current().files();
    files.removeLeftoverTempFiles(files.writablePath() + kDatabaseName);

    m_total = kTotal;
    m_loaded = 0;
    // The guard drops completions that arrive after this scene is gone.
    std::weak_ptr<void> guard = weak_from_this();
    for (const auto& file : preloadImages())
        cache.addImageAsync(
            file, [this](const std::shared_ptr<wick::Texture>& t) { loadingCallBack(t); }, guard);

    Sounds::preloadClick();
    return true;
}

void LoadingSence::loadingCallBack(const std::shared_ptr<wick::Texture>&) {
    if (m_loaded >= m_total)
        return; // the menu has been asked for already
    ++m_loaded;
    m_percentLabel->setString(std::to_string(percentFor(m_loaded, m_total)) + "%");
    if (m_loaded == m_total) {
        Router::showAtOnce(MenuSence::createScene());
        startDatabaseCopy();
    }
}

void LoadingSence::startDatabaseCopy() {
    auto& engine = wick::Engine::current();
    // The thread gets file utilities of its own: it may run on after the scene and the engine.
    auto files = std::make_shared<wick::FileUtils>(engine.files().searchPaths(), engine.files().writablePath());
    auto writing = std::make_shared<DatabaseCopyGate::Writing>(files->writablePath() + kDatabaseName);
    if constexpr (!wick::kThreadsAvailable) {
        // One thread only (a browser page): the copy is a short in-memory write, done now.
        preDBThread(files);
        return;
    }
    try {
        std::thread([files, writing] { preDBThread(files); }).detach();
    } catch (const std::system_error&) {
        // No thread: no copy this start; the queries find no rows and the next start tries again.
    }
}

void LoadingSence::preDBThread(const std::shared_ptr<wick::FileUtils>& files) {
    const std::string working = files->writablePath() + kDatabaseName;
    if (isFileExistInWritablePath(*files, kDatabaseName)) {
        // Kept only while it is the packaged database byte for byte: a damaged copy or one left
        // by an older version of the app would otherwise be read for ever. No packaged file to
        // compare with: the copy is all there is.
        const std::string packaged = files->fullPathForFilename(kDatabaseName);
        const auto same = packaged.empty() ? std::nullopt : files->haveSameContent(working, packaged);
        if (same.value_or(true)) {
            DatabaseCopyGate::setUsable(working, true);
            return;
        }
        wick::logInfo("Loading", "the working copy of the database is damaged or outdated; copying it again");
    }
    const bool copied = copyFileToWritablePath(*files, kDatabaseName);
    if (!copied)
        wick::logWarn("Loading", "cannot copy the database into the writable folder; the packaged one is read");
    DatabaseCopyGate::setUsable(working, copied);
}

bool LoadingSence::isFileExistInWritablePath(const wick::FileUtils& files, const char* name) {
    return files.isFileExist(files.writablePath() + name);
}

bool LoadingSence::copyFileToWritablePath(wick::FileUtils& files, const std::string& name) {
    const std::string source = files.fullPathForFilename(name);
    if (source.empty())
        return false;
    return files.copyFileAtomically(source, files.writablePath() + name);
}
