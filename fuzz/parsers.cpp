// Instrumented copies of the outside-data parsers the engine calls: the glTF reader and the stb
// image codecs. The system's shared builds carry no instrumentation, so a fuzz target links these
// ahead of them and the fuzzer sees (and checks) every branch inside.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_STB_IMAGE  // already here, with its implementation
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <tiny_gltf.h>
