// The base of every modal dialog. The dialog queue hosts it in a dimming colour layer and learns
// through the exit notification when it has closed. A dialog bounces in once, the first time it
// enters the scene.
#pragma once

#include <string>

#include "engine/core/Color4B.h"
#include "engine/scene/LayerColor.h"
#include "ui/SHPopLayerBase.h"

namespace engine {
class Action;
}

namespace SHUI {

class SHDialogBase : public SHPopLayerBase {
public:
    static SHDialogBase* create();

    bool init() override;
    virtual bool initWithColor(const engine::Color4B& color);
    // Posts the exit notification once, then removes the dimming layer (or the dialog itself).
    virtual void close();
    virtual engine::Color4B getPopColor() const { return popColor_; }
    virtual void setPopColor(const engine::Color4B& color) { popColor_ = color; }
    virtual engine::LayerColor* getColorLayer() const { return colorLayer_; }
    virtual void setColorLayer(engine::LayerColor* layer) { colorLayer_ = layer; }
    virtual const std::string& getExitNotification() const { return exitNotificationName_; }
    virtual void setExitNotification(const std::string& name) { exitNotificationName_ = name; }

    void onEnter() override;
    // The dialog's class name, for the event trace.
    std::string getDialogName() const;

private:
    engine::Action* popAction_ = nullptr;
    engine::Color4B popColor_{0, 0, 0, 102};
    engine::LayerColor* colorLayer_ = nullptr;
    std::string exitNotificationName_;
};

}  // namespace SHUI
