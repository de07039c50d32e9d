#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/scene_layer.h"
#include "data/resources_db_sqlite_manager.h"

namespace wick {
class FileUtils;
class Label;
class Texture;
} // namespace wick

// The first screen: the menu background, a "loading" caption and a percentage while the texture
// cache decodes the 59 images later screens take by name, off the main thread. Each finished image
// (a failed one too) advances the percentage; after the last one the main menu replaces this scene
// without a transition and a detached thread copies the resource database into the writable
// folder when no copy of it is there (preDBThread). No touch or key listener.
class LoadingSence : public SceneLayer {
public:
    // Entries of the feature hub.
    static int objNum;
    static constexpr int kTotal = 59;
    // The database it copies is the one the scenes read.
    static constexpr const char* kDatabaseName = ResourcesDbSqliteManager::kDatabaseName;

    static std::shared_ptr<wick::Scene> createScene();
    static std::shared_ptr<LoadingSence> create();
    bool init() override;

    // Completion of every image request (the texture is not used; null when the load failed).
    void loadingCallBack(const std::shared_ptr<wick::Texture>& texture);

    // The 59 images, in request order.
    static const std::vector<std::string>& preloadImages();
    // loaded / total * 100 in single precision, truncated: 1, 3, 5, 6, 8, ... 100 for 59.
    static int percentFor(int loaded, int total);

    // Body of the copy thread: copies the database when the working copy is missing, or when it
    // differs from the packaged database (damaged, or left by another version); a working copy
    // equal to it is left alone. When no copy can be made the working copy is marked unusable
    // (DatabaseCopyGate), so that the queries read the packaged database. Uses only `files` (its
    // own instance, so it may outlive the engine).
    static void preDBThread(const std::shared_ptr<wick::FileUtils>& files);
    // True when a file `name` exists directly in the writable folder.
    static bool isFileExistInWritablePath(const wick::FileUtils& files, const char* name);
    // Reads the asset `name` whole and writes it to the writable folder under a temporary name,
    // flushed and then renamed, so the working name only ever holds a complete copy (a start
    // killed mid-copy leaves no file there and the next start copies again). True on success.
    static bool copyFileToWritablePath(wick::FileUtils& files, const std::string& name);
    // Starts the detached copy thread; the working copy counts as being written until it ends.
    static void startDatabaseCopy();

    int loadedCount() const { return m_loaded; }
    wick::Label* percentLabel() const { return m_percentLabel; }

private:
    wick::Label* m_captionLabel = nullptr;
    wick::Label* m_percentLabel = nullptr;
    int m_total = kTotal;
    int m_loaded = 0;
};
