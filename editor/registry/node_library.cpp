// The node library's registration unit: the model-tool commands and the node
// built-ins, offered to the console, graph nodes and graph scripts by name.
#include "clear_triangles_registration.h"
#include "node_library_registrations.h"
