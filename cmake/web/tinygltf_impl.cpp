// The tinygltf implementation for the browser build (natively it is Debian's prebuilt library).
// Images are decoded by the loader's own callback, and nothing reads or writes files.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
