/*
 * Gives dialogs their fitted size, a single bounce on entry and an orderly way out. Initialisation
 * scales and centres the dialog, onEnter animates around that scale, and close reports the exit
 * before it takes the nodes down, using the layer and notification name that the host has set.
 */
#include "ui/SHDialogBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/RefPtr.h"
#include "engine/backend/EventTrace.h"
#include "engine/runtime/NotificationCenter.h"
#include "supports/SHPlatform.h"
#include "supports/SHUtility.h"

namespace SHUI {

SHDialogBase* SHDialogBase::create() {
    return engine::createAutoreleased<SHDialogBase>([](SHDialogBase& d) { return d.init(); });
}

bool SHDialogBase::init() {
    return initWithColor(popColor_);
}

bool SHDialogBase::initWithColor(const engine::Color4B& color) {
    if (!SHPopLayerBase::init()) return false;
    popColor_ = color;
    SHSupports::SHUtility::scaleLayerToCenter(this, SHPlatform::sharedPlatform()->getDeviceSize());
    return true;
}

void SHDialogBase::onEnter() {
    SHPopLayerBase::onEnter();
    // The pointer serves only as a mark that the bounce has run, so entering a scene again does
    // not repeat it.
    if (popAction_) return;
    float s = getScale();
    // Ends on the fitted scale, not on 1: from 2 it grows to 2.05 and returns to 2, in 0.3
    // seconds.
    popAction_ = runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, s + 0.05f),
                                                    engine::ScaleTo::create(0.15f, s), nullptr));
}

std::string SHDialogBase::getDialogName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "SHUI::SHDialogBase" is reported as "SHDialogBase".
    std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void SHDialogBase::close() {
    // Whoever removes us may hold the last reference; stay alive to the end of the call.
    engine::RefPtr<SHDialogBase> keep(this);
    if (getParent()) engine::EventTrace::emit("dialog_close", {{"name", engine::Value(getDialogName())}});
    if (!exitNotificationName_.empty()) {
        // Copied and cleared before posting, so an observer that calls close again cannot post the
        // exit twice.
        std::string name = exitNotificationName_;
        exitNotificationName_.clear();
        engine::NotificationCenter::getInstance()->postNotification(name);
    }
    if (colorLayer_) {
        engine::LayerColor* layer = colorLayer_;
        // Forgotten before the removal, so a further close cannot reach the layer through this
        // pointer.
        colorLayer_ = nullptr;
        layer->removeFromParentAndCleanup(true);
    } else {
        removeFromParentAndCleanup(true);
    }
}

}  // namespace SHUI
