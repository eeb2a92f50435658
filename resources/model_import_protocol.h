// What the model service and its importer program agree on: the requests the program reads,
// the replies it writes and its exit codes.
//
// The program serves requests on its standard input until the input ends. A request, in the
// machine's byte order: u32 hint length, the format hint (".stl", ...), u64 byte count, the
// model file's bytes. Each reply on its standard output: u64 length of what follows, then
//   "ORVM", u32 status
//   status 0 (imported): u32 mesh count, then per mesh that has vertices (one or more), depth
//     first through the scene's nodes; every index is below the mesh's vertex count:
//     u32 name length, the name's bytes, i32 material index, u32 vertex count,
//     kFloatsPerVertex floats per vertex, u32 index count, the u32 indices
//   status 1 (refused): u32 length, the error text (Assimp's, or that no mesh has vertices)
#pragma once

#include <cstddef>
#include <cstdint>

namespace orv::res::import_protocol {

// The importer program's file name, beside the resource library.
inline constexpr const char* kProgramName = "orvModelImporter";

inline constexpr char kMagic[4] = {'O', 'R', 'V', 'M'};
inline constexpr std::uint32_t kStatusImported = 0;
inline constexpr std::uint32_t kStatusRefused = 1;

// Position, normal, tangent, bitangent (3 each), texture coordinate (2).
inline constexpr std::size_t kFloatsPerVertex = 14;

// The program ran out of memory under its limit (its allocation failure handler's exit).
inline constexpr int kExitOutOfMemory = 3;
// The program could not be started (exec failed in the child).
inline constexpr int kExitNotStarted = 127;

}  // namespace orv::res::import_protocol
