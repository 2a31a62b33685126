// A scene that leads over to another: for its duration it shows the incoming scene, then it
// replaces itself with it (the incoming scene enters then).
#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    // Null without an incoming scene.
    static TransitionScene* create(float duration, Scene* incoming);
    bool initWithDuration(float duration, Scene* incoming);

    bool isTransition() const override { return true; }
    Scene* getInScene() const { return incoming_.get(); }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    void finish();

    RefPtr<Scene> incoming_;
    float duration_ = 0;
    bool finished_ = false;
};

}  // namespace engine
