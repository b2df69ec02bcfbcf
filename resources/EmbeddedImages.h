// The program's images, embedded into the binary at build time and found by
// name (the PNG file's name without ".png").
#pragma once

struct EmbeddedImage {
    const char* name;
    const unsigned char* data;
    unsigned size;
};

// Every embedded image, in name order.
extern const EmbeddedImage kEmbeddedImages[];
extern const unsigned kEmbeddedImageCount;

// The image called `name`, compared without regard to case ("TB_Mantis"
// finds "TB_MANTIS"); null when there is none.
const EmbeddedImage* FindEmbeddedImage(const char* name);
