// Reads PNG files back in the screenshot tests.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
