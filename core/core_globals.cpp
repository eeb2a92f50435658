// The core library's globals, defined in this one file in the order they must be
// built; unloading destroys them in reverse, so later ones may use earlier ones.
#include "orvCore/logger.h"

// 1. console command table
// 2. build strings
// 3. CONFIG::PATHS
// 4. templateLibrary
// 5. the logger
Logger<double> LOG;
// 6. pooled-instance storage
// 7. global variable registry
// 8. g_undoManager
// 9. g_VFS
