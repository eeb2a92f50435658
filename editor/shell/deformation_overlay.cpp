// The deformation-overlay callback the model-tool library calls with each new overlay.
#include "orvEditor/deformation_overlay.h"

#include "../registry/clear_triangles_registration.h"

std::vector<DebugDeformationPoint> g_DeformationPoints;

void OnDeformationOverlay(const DebugDeformationPoint* points, int count) {
    if (points == nullptr || count <= 0) {
        g_DeformationPoints.clear();
        return;
    }
    g_DeformationPoints.assign(points, points + count);
}
