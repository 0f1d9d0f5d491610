/*
 * Encodes and decodes by running bytes through an OpenSSL base64 filter stacked on a memory
 * stream. Encoding writes into the filter and collects the text from the memory stream; decoding
 * reads through the filter from a stream over the text. One owning pointer frees both streams on
 * every return path.
 */
#include "Base64.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <openssl/bio.h>
#include <openssl/buffer.h>
#include <openssl/evp.h>

namespace pando::Utility {

namespace {

struct BioChainDeleter {
    void operator()(BIO* bio) const { BIO_free_all(bio); }
};
using BioChain = std::unique_ptr<BIO, BioChainDeleter>;

// A base64 filter on top of the given memory stream; owns both.
BioChain Base64Over(BIO* memory)
{
    if (memory == nullptr)
        return nullptr;
    BIO* filter = BIO_new(BIO_f_base64());
    if (filter == nullptr) {
        // No chain owns the memory stream yet, so it must be freed here.
        BIO_free(memory);
        return nullptr;
    }
    // BIO_push returns the filter as the head of the chain, and freeing from the head releases
    // both.
    return BioChain(BIO_push(filter, memory));
}

} // namespace

std::string Base64Encode(const void* bytes, size_t count)
{
    if (bytes == nullptr || count == 0)
        return {};
    BIO* memory = BIO_new(BIO_s_mem());
    BioChain chain = Base64Over(memory);
    if (!chain)
        return {};

    const auto* next = static_cast<const unsigned char*>(bytes);
    size_t left = count;
    while (left > 0) {
        const int piece = static_cast<int>(std::min<size_t>(left, INT_MAX));
        if (BIO_write(chain.get(), next, piece) != piece)
            return {};
        next += piece;
        left -= static_cast<size_t>(piece);
    }
    // The filter holds back an incomplete group until the flush, which writes it with its padding,
    // so this must come before the text is fetched.
    if (BIO_flush(chain.get()) != 1)
        return {};

    BUF_MEM* encoded = nullptr;
    BIO_get_mem_ptr(memory, &encoded);
    if (encoded == nullptr)
        return {};
    // The buffer belongs to the memory stream, so the text is copied out before the chain is
    // destroyed.
    return std::string(encoded->data, encoded->length);
}

unsigned char* Base64Decode(const std::string& text, unsigned char* out, size_t& count)
{
    // The strict limit leaves room for one added line feed while the length still fits an int.
    if (out == nullptr || text.empty() || text.size() >= INT_MAX) {
        count = 0;
        return out;
    }
    // The filter reads line by line and drops a last line without its line
    // feed, so a text cut before that line feed gets one back.
    std::string lines = text;
    if (lines.back() != '\n')
        lines += '\n';
    // The stream reads lines in place without copying, so lines is declared before the chain and
    // outlives it.
    BioChain chain = Base64Over(BIO_new_mem_buf(lines.data(), static_cast<int>(lines.size())));
    if (!chain) {
        count = 0;
        return out;
    }

    size_t written = 0;
    while (written < count) {
        const int room = static_cast<int>(std::min<size_t>(count - written, INT_MAX));
        const int read = BIO_read(chain.get(), out + written, room);
        // End of data and a decoding failure both stop here; count then tells how many bytes were
        // produced.
        if (read <= 0)
            break;
        written += static_cast<size_t>(read);
    }
    count = written;
    return out + written;
}

} // namespace pando::Utility
