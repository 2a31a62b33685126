// Frames without a display: drawn by SDL's software renderer into an off-screen surface of the
// window's size (screenshots work anywhere), or not drawn at all. No video subsystem is started.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backend/DisplayBackend.h"

namespace engine {

class SdlRenderer;

class HeadlessBackend : public DisplayBackend {
public:
    // With `render` off nothing is drawn and screenshots fail. Null with a reason in *error if the
    // surface cannot be made.
    static std::unique_ptr<HeadlessBackend> create(int width, int height, bool render, std::string* error);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    Renderer* renderer() override;
    void pollEvents(std::vector<InputEvent>&) override {}
    void present() override {}
    bool saveScreenshot(const std::string& path, std::string* error) override;

    // The off-screen picture (null with rendering off).
    SDL_Surface* surface() const { return surface_; }
    SdlRenderer* sdlRenderer() const { return painter_.get(); }

private:
    HeadlessBackend() = default;

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> painter_;
};

}  // namespace engine
