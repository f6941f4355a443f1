#ifndef TARVIK_SUPPORT_PELLOW_PELLOW_H
#define TARVIK_SUPPORT_PELLOW_PELLOW_H
/*
 * Pellow: the start-bitmap library of the main program, a shared library (libpellow.so) that
 * carries the background picture of the start window. It exports three names:
 *
 *   "bmpStartBS:Init"  the constructor of the start bitmap: gives the picture, loaded from this
 *                      library (declared below as pellowStartBitmapInit);
 *   "bmpStartBS"       the class record of BMPSTARTBS (superclass BITMAP, no fields of its own),
 *                      whose constructor is the function above (pellowStartBitmapClass);
 *   "DoNothing"        a function that returns a text of one blank.
 *
 * The picture ("bmpStartBS") is 763 x 452 pixels, 8 bits per pixel with a palette of 256
 * colours, uncompressed, 2834 pixels per metre both ways, drawn by the library itself. It is
 * handed out as the bytes of a BMP file, which an image reader takes as it is
 * (QImage::fromData(data, size, "BMP")). The bytes belong to the library and stay valid while
 * it is loaded; nothing is allocated for the caller and nothing needs to be released.
 */

#include <stddef.h>

#if defined(PELLOW_BUILD)
#define PELLOW_API __attribute__((visibility("default")))
#else
#define PELLOW_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PellowPicture {
    const unsigned char* data; /* a BMP file: file header, DIB header, palette, pixel rows */
    size_t size;               /* bytes of data */
    int width;
    int height;
} PellowPicture;

typedef struct PellowClass {
    const char* className;              /* "BMPSTARTBS" */
    const char* superclassName;         /* "BITMAP" */
    unsigned fieldCount;                /* fields of its own: none */
    const PellowPicture* (*init)(void); /* the constructor */
} PellowClass;

/* The symbol holds a colon: GCC writes the label as given, so it must be quoted for the
   assembler; clang quotes it itself and would keep quotes given here in the name. */
#if defined(__clang__)
#define PELLOW_INIT_SYMBOL "bmpStartBS:Init"
#else
#define PELLOW_INIT_SYMBOL "\"bmpStartBS:Init\""
#endif

/* The constructor of BMPSTARTBS. Never null. */
PELLOW_API const PellowPicture* pellowStartBitmapInit(void) __asm__(PELLOW_INIT_SYMBOL);
/* The class record of BMPSTARTBS. */
PELLOW_API extern const PellowClass pellowStartBitmapClass __asm__("bmpStartBS");
/* " " */
PELLOW_API const char* DoNothing(void);

#ifdef __cplusplus
}
#endif

#endif /* TARVIK_SUPPORT_PELLOW_PELLOW_H */
