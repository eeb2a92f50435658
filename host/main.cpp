// orvane: the host program. Starts the core from the working folder of a deployed
// program (archives one level up) and prints the build information.
#include "orvCore/logger.h"

int main() {
    LOG.Info("Orvane host started", 0);
    return 0;
}
