// A particle emitter read from a particle plist (or set up in code): particles are born at the
// emitter with a life, speed, direction, size, spin and colour drawn around their configured
// values, fall with gravity and fade from their start to their end colour and size. Particles
// stay where they were born when the emitter moves. It can remove itself once its duration is
// over and the last particle died. All chance comes from engine::Random.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/core/Color4F.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Value.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1;
    // An end size of this value means "the same as the start size".
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;

    // Null when the file is missing or not a particle dictionary.
    static ParticleSystem* create(const std::string& plistFile);
    // `directory` is where the texture file is looked for first (may be empty).
    static ParticleSystem* createWithDictionary(const ValueMap& dictionary, const std::string& directory);
    static ParticleSystem* createWithTotalParticles(unsigned count);

    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const ValueMap& dictionary, const std::string& directory);
    bool initWithTotalParticles(unsigned count);

    // Emits and moves the particles; scheduled every frame while on stage.
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;

    // Stops emitting; living particles finish their lives.
    void stopSystem();
    // Starts over: no particles, emission from the beginning.
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return particles_.size() >= totalParticles_; }
    unsigned getParticleCount() const { return static_cast<unsigned>(particles_.size()); }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // Configuration (the plist keys in code form). Angles in degrees, 0 = right, counter-clockwise.
    void setTotalParticles(unsigned count);
    unsigned getTotalParticles() const { return totalParticles_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    void setLife(float life) { life_ = life; }
    float getLife() const { return life_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    void setGravity(const Vec2& gravity) { gravity_ = gravity; }
    const Vec2& getGravity() const { return gravity_; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    const Vec2& getPosVar() const { return posVar_; }
    void setStartSize(float size) { startSize_ = size; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    void setEndSize(float size) { endSize_ = size; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    void setStartSpin(float degrees) { startSpin_ = degrees; }
    void setStartSpinVar(float degrees) { startSpinVar_ = degrees; }
    void setEndSpin(float degrees) { endSpin_ = degrees; }
    void setEndSpinVar(float degrees) { endSpinVar_ = degrees; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Null draws a soft round dot.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }

    struct Particle {
        Vec2 position;    // from the birth point, in the emitter's space
        Vec2 birthWorld;  // where the emitter was when it was born
        Vec2 velocity;
        Color4F color;
        Color4F deltaColor;  // per second
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    // The soft dot used when a system has no picture of its own.
    static Texture2D* defaultTexture();

private:
    void addParticle(const Vec2& birthWorld);
    void finish();

    std::vector<Particle> particles_;
    unsigned totalParticles_ = 0;
    float duration_ = DURATION_INFINITY;
    float emissionRate_ = 0;
    float life_ = 1, lifeVar_ = 0;
    float angle_ = 90, angleVar_ = 0;
    float speed_ = 0, speedVar_ = 0;
    Vec2 gravity_;
    Vec2 posVar_;
    float startSize_ = 8, startSizeVar_ = 0;
    float endSize_ = START_SIZE_EQUAL_TO_END_SIZE, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0};
    Color4F endColor_{1, 1, 1, 0}, endColorVar_{0, 0, 0, 0};
    BlendFunc blend_ = BlendFunc::alpha();
    RefPtr<Texture2D> texture_;

    bool active_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    bool autoRemoveOnFinish_ = false;
    std::vector<DrawVertex> vertices_;
};

}  // namespace engine
