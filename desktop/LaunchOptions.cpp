/*
 * Holds the one process-wide options object, built on first use.
 */
#include "desktop/LaunchOptions.h"

namespace desktop {

LaunchOptions& LaunchOptions::shared() {
    static LaunchOptions options;
    return options;
}

}  // namespace desktop
