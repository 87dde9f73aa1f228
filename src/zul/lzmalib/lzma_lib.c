/* The two calls of the LzmaLib interface over the LZMA SDK encoder and decoder.
 *
 * LzmaCompress writes a raw LZMA stream (no end mark) and its five property bytes;
 * LzmaUncompress decodes such a stream. Both return the SDK's result codes: 0 for success,
 * 7 (SZ_ERROR_OUTPUT_EOF) when the output does not fit, 1 for broken data, 6 when the input
 * ends too early, and so on. */
#include <stdlib.h>

#include "LzmaDec.h"
#include "LzmaEnc.h"

#define QV_LZMA_EXPORT __attribute__((visibility("default")))

static void* lzma_alloc(void* unused, size_t size) {
    (void)unused;
    return malloc(size);
}

static void lzma_free(void* unused, void* address) {
    (void)unused;
    free(address);
}

static ISzAlloc g_alloc = {lzma_alloc, lzma_free};

/* The SDK's sizes are size_t unless it is told otherwise. */
typedef char qv_sizes_match[sizeof(SizeT) == sizeof(size_t) ? 1 : -1];

QV_LZMA_EXPORT int LzmaCompress(unsigned char* dest, size_t* destLen, const unsigned char* src,
                                size_t srcLen, unsigned char* outProps, size_t* outPropsSize,
                                int level, unsigned dictSize, int lc, int lp, int pb, int fb,
                                int numThreads) {
    CLzmaEncProps props;
    if (destLen == NULL || outPropsSize == NULL || outProps == NULL ||
        *outPropsSize < LZMA_PROPS_SIZE)
        return SZ_ERROR_PARAM;
    LzmaEncProps_Init(&props);
    props.level = level;
    props.dictSize = dictSize;
    props.lc = lc;
    props.lp = lp;
    props.pb = pb;
    props.fb = fb;
    props.numThreads = numThreads;
    return LzmaEncode(dest, destLen, src, srcLen, &props, outProps, outPropsSize, 0, NULL,
                      &g_alloc, &g_alloc);
}

QV_LZMA_EXPORT int LzmaUncompress(unsigned char* dest, size_t* destLen, const unsigned char* src,
                                  size_t* srcLen, const unsigned char* props, size_t propsSize) {
    ELzmaStatus status;
    if (destLen == NULL || srcLen == NULL || props == NULL)
        return SZ_ERROR_PARAM;
    return LzmaDecode(dest, destLen, src, srcLen, props, (unsigned)propsSize, LZMA_FINISH_ANY,
                      &status, &g_alloc);
}
