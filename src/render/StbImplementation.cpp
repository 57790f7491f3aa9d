// Builds where no prebuilt stb library exists (the web) compile the stb implementations here; the PNG
// writer is compiled in Image.cpp everywhere.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <stb_truetype.h>
