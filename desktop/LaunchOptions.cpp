#include "engine/backend/LaunchOptions.h"

namespace engine {

LaunchOptions& LaunchOptions::shared() {
    static LaunchOptions options;
    return options;
}

}  // namespace engine
