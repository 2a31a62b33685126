// The game inside a phone's Java shell: what the shell's native methods do. The shell calls
// everything here on its GL thread (the renderer's thread, where the GL context is current);
// touches and keys the activity receives on its UI thread are queued to that thread first, as
// the Java classes of this folder do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/InputEvent.h"

namespace engine {
class GlesRenderer;
}

namespace phone {

class PhoneShell {
public:
    static PhoneShell& shared();

    // Before the first init: where the game's files are, where it may write (the app's private
    // folder) and the phone's language ("en", "zh", ...). Empty texts keep the engine's defaults.
    void create(const std::string& resources, const std::string& data, const std::string& language);
    // A developer shortcut: the launch starts this level (1-based) at once.
    void setFirstLevel(int stage, int level);

    // The GL surface was created (size in pixels): the first time the game launches; later the
    // context was lost and made again, so the painter and the textures are rebuilt.
    void init(int width, int height);
    // One frame (nothing while the game is in the background).
    void render();
    // The surface changed size.
    void resize(int width, int height);

    // Touches in surface pixels from the top left, as the view reports them.
    void touch(engine::InputEvent::Kind kind, const std::vector<int>& ids, const std::vector<float>& xs,
               const std::vector<float>& ys);
    void backKey();
    void menuKey();
    // The activity went to the background and came back.
    void pause();
    void resume();

    // The painter (null before init or when the context had no usable GLES 2).
    engine::GlesRenderer* renderer() const { return renderer_.get(); }
    bool launched() const { return launched_; }

private:
    PhoneShell();
    ~PhoneShell();
    bool makeRenderer();

    std::unique_ptr<engine::GlesRenderer> renderer_;
    bool launched_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace phone
