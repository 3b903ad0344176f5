// The tinygltf implementation for the browser build (natively it is Debian's prebuilt library).
// Its settings are the target's compile definitions (cmake/web.cmake).
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
