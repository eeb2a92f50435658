// The second registration unit of the panel, element, material and statistics functions.
#include "clear_triangles_registration.h"
#include "panel_function_registrations.h"
