// Particle plists: any file makes an emitter or nothing, and an emitter runs without crashing.
#include <cstddef>
#include <cstdint>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Random.h"
#include "engine/io/PlistReader.h"
#include "engine/scene/ParticleSystem.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initialiser resets the engine once per process, not for each input.
    static const bool prepared = (FuzzSupport::resetEngine(), true);
    (void)prepared;
    // Reseeding for each input keeps random draws from depending on earlier inputs.
    engine::Random::shared()->setSeed(1);
    const engine::ValueMap dictionary =
        engine::PlistReader::dictionaryFromString(FuzzSupport::text(data, size));
    if (engine::ParticleSystem* emitter = engine::ParticleSystem::createWithDictionary(dictionary, "")) {
        // Thirty steps of 1/60 simulate half a second.
        for (int frame = 0; frame < 30; ++frame) emitter->update(1.0f / 60);
    }
    // Releases this input's autoreleased objects before the next one.
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
