// The event passed with touch callbacks; it carries nothing the game reads.
#pragma once

namespace engine {

class Event {};

}  // namespace engine
