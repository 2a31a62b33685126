// The reference-counted base of objects that run work on a thread of their own.
#pragma once

#include "engine/core/Ref.h"

namespace SHSupports {

class SHThread : public engine::Ref {};

}  // namespace SHSupports
