#include "shell/signup/JpegDecoder.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>

#include <jpeglib.h>

namespace {

static_assert(JpegDecoder::kMaxSide == JPEG_MAX_DIMENSION);

// The largest coefficient block count per component of a w x h picture is
// (w / 8 + 4) x (h / 8 + 4): a partial block at each edge, and the library
// rounds a component's blocks up to whole multiples of its sampling factor
// (at most 4). Three components of 64 two-byte coefficients each give
// 6 x w x h + 384 x ((w + h) / 2 + 16) bytes, and w + h is at most twice
// the longest side allowed.
constexpr std::size_t kCoefficientBytesPerPixel = 3 * sizeof(JBLOCK) / 64;
constexpr std::size_t kEdgeBlockBytesPerSide = 3 * sizeof(JBLOCK);
constexpr std::size_t kEdgeBlockBytes = 3 * sizeof(JBLOCK) * 16;
// The row buffers, colour tables and decoder state the library allocates
// before it sizes the coefficient arrays; a few megabytes for the widest
// picture, with room to spare.
constexpr std::size_t kWorkingBytes = 32u * 1024 * 1024;

// libjpeg's standard error manager ends the process on any error; this one
// jumps back into the decode instead, keeping the library's message.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

void KeepMessage(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
}

[[noreturn]] void EscapeOnError(j_common_ptr info)
{
    KeepMessage(info);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// Stops the decode once the library has read the header of a scan past the
// limit, or once the scans together have consumed more iMCU rows than the
// picture is allowed. The library calls it before each step of every scan
// (each iMCU row, each scan header) and for every output row.
struct ScanWatch {
    jpeg_progress_mgr base;
    int maxScans;
    std::uint64_t rowsAllowed;  // set once the header is read
    std::uint64_t rows;
};

[[noreturn]] void StopDecode(j_common_ptr common)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(common->err)->escape, 1);
}

// The library reads a scan's header only once every iMCU row of the scan
// before it is in (a scan whose data runs out is read to its end as
// zeros), and input_iMCU_row counts the rows of the scan being read.
std::uint64_t RowsConsumed(const jpeg_decompress_struct& info)
{
    if (info.input_scan_number < 1) {
        return 0;
    }
    const std::uint64_t earlierScans = static_cast<std::uint64_t>(info.input_scan_number - 1);
    return earlierScans * info.total_iMCU_rows + info.input_iMCU_row;
}

void WatchScans(j_common_ptr common)
{
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* watch = reinterpret_cast<ScanWatch*>(common->progress);
    auto* errors = reinterpret_cast<ErrorManager*>(common->err);
    watch->rows = std::max(watch->rows, RowsConsumed(*info));
    if (info->input_scan_number > watch->maxScans) {
        std::snprintf(errors->message, sizeof errors->message, "the picture has more than %d scans", watch->maxScans);
        StopDecode(common);
    }
    if (watch->rows > watch->rowsAllowed) {
        std::snprintf(errors->message, sizeof errors->message, "the picture's scans take more than %llu rows",
                      static_cast<unsigned long long>(watch->rowsAllowed));
        StopDecode(common);
    }
}

void WatchScanCount(jpeg_decompress_struct& info, ScanWatch& watch, int maxScans)
{
    watch.base = jpeg_progress_mgr{};
    watch.base.progress_monitor = &WatchScans;
    watch.maxScans = maxScans;
    watch.rowsAllowed = std::numeric_limits<std::uint64_t>::max();
    watch.rows = 0;
    info.progress = &watch.base;
}

// The pixels one iMCU row covers: the picture's width times the pixel rows
// of the tallest sampled component's block row.
std::uint64_t RowPixels(const jpeg_decompress_struct& info)
{
    return static_cast<std::uint64_t>(info.image_width) * static_cast<std::uint64_t>(info.max_v_samp_factor) * DCTSIZE;
}

// The memory source: one block of bytes, never more.
struct MemorySource {
    jpeg_source_mgr base;
    const std::uint8_t* bytes;
    std::size_t size;
};

void InitSource(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<MemorySource*>(info->src);
    source->base.next_input_byte = source->bytes;
    source->base.bytes_in_buffer = source->size;
}

// There is never more data: the library sees a suspension, and the decode
// stops at the first step that did not complete.
boolean FillInputBuffer(j_decompress_ptr)
{
    return FALSE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0) {
        return;
    }
    jpeg_source_mgr* source = info->src;
    const std::size_t skipped = std::min(static_cast<std::size_t>(count), source->bytes_in_buffer);
    source->next_input_byte += skipped;
    source->bytes_in_buffer -= skipped;
}

void TermSource(j_decompress_ptr) {}

void UseMemorySource(jpeg_decompress_struct& info, MemorySource& source, const std::uint8_t* bytes, std::size_t size)
{
    source.base.init_source = &InitSource;
    source.base.fill_input_buffer = &FillInputBuffer;
    source.base.skip_input_data = &SkipInputData;
    source.base.resync_to_restart = &jpeg_resync_to_restart;
    source.base.term_source = &TermSource;
    source.base.next_input_byte = nullptr;
    source.base.bytes_in_buffer = 0;
    source.bytes = bytes;
    source.size = size;
    info.src = &source.base;
}

void CopyRowAsBgr(const JSAMPLE* rgb, std::uint8_t* bgr, int width, std::size_t rowSize)
{
    for (int x = 0; x < width; ++x, rgb += 3, bgr += 3) {
        bgr[0] = rgb[2];
        bgr[1] = rgb[1];
        bgr[2] = rgb[0];
    }
    const std::size_t used = static_cast<std::size_t>(width) * 3;
    std::memset(bgr, 0, rowSize - used);
}

// The frame that library errors jump back to. Nothing here has a destructor;
// the caller destroys the decompressor whatever happens.
bool DecodeInto(jpeg_decompress_struct& info, ErrorManager& errors, MemorySource& source, ScanWatch& watch,
                const std::uint8_t* bytes, std::size_t size, const JpegDecoder::RowsTarget& target,
                const JpegDecoder::Limits& limits, const char*& failure)
{
    if (setjmp(errors.escape) != 0) {
        failure = errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    // Arrays that do not fit end the decode (this build has no backing
    // store) instead of taking whatever a header claims.
    info.mem->max_memory_to_use =
        static_cast<long>(std::min<std::size_t>(JpegDecoder::LibraryMemoryLimit(limits), LONG_MAX));
    UseMemorySource(info, source, bytes, size);
    WatchScanCount(info, watch, limits.maxScans);

    if (jpeg_read_header(&info, FALSE) != JPEG_HEADER_OK) {
        failure = "no complete picture header";
        return false;
    }
    if (info.arith_code) {
        failure = "the picture is arithmetic-coded";
        return false;
    }
    // Before jpeg_start_decompress, which allocates (and for progressive
    // and multi-scan files zeroes) the coefficients of the whole picture.
    if (static_cast<std::uint64_t>(info.image_width) * info.image_height > limits.maxPixels ||
        info.image_width > limits.maxSide || info.image_height > limits.maxSide) {
        failure = "the picture is too large";
        return false;
    }
    watch.rowsAllowed = JpegDecoder::ScanRowsAllowed(limits, RowPixels(info));
    info.out_color_space = JCS_RGB;
    if (!jpeg_start_decompress(&info)) {
        failure = "the picture ends before its first row";
        return false;
    }
    if (info.output_components != 3 || info.output_width == 0 || info.output_height == 0) {
        failure = "not a colour picture";
        return false;
    }

    JpegDecoder::Layout layout;
    layout.width = static_cast<int>(info.output_width);
    layout.height = static_cast<int>(info.output_height);
    layout.bitsPerPixel = 8 * info.output_components;
    layout.rowSize = JpegDecoder::RowSize(layout.width, layout.bitsPerPixel);
    std::uint8_t* rows = target(layout);
    if (rows == nullptr) {
        failure = "no memory for the picture";
        return false;
    }

    JSAMPARRAY scanline = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                    info.output_width * 3, 1);
    while (info.output_scanline < info.output_height) {
        const std::size_t fromTop = info.output_scanline;
        if (jpeg_read_scanlines(&info, scanline, 1) != 1) {
            failure = "the picture ends before its last row";
            return false;
        }
        const std::size_t fromBottom = static_cast<std::size_t>(layout.height) - 1 - fromTop;
        CopyRowAsBgr(scanline[0], rows + fromBottom * layout.rowSize, layout.width, layout.rowSize);
    }
    // Every row is in; whatever follows the last one does not matter.
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

std::size_t JpegDecoder::RowSize(int width, int bitsPerPixel)
{
    const std::size_t bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel);
    return (bits + 31) / 32 * 4;
}

std::uint64_t JpegDecoder::ScanRowsAllowed(const Limits& limits, std::uint64_t rowPixels)
{
    const std::uint64_t passes = static_cast<std::uint64_t>(std::max(limits.maxScanPasses, 0));
    if (rowPixels == 0) {
        return 0;
    }
    // Rounded up: the last iMCU row of a picture may reach past its bottom.
    const std::uint64_t rowsAtTheCap = limits.maxPixels / rowPixels + (limits.maxPixels % rowPixels != 0 ? 1 : 0);
    const std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    if (passes != 0 && rowsAtTheCap > largest / passes) {
        return largest;
    }
    return passes * rowsAtTheCap;
}

std::size_t JpegDecoder::LibraryMemoryLimit(const Limits& limits)
{
    const std::uint64_t side = std::min(limits.maxSide, kMaxSide);
    const std::uint64_t fixed = side * kEdgeBlockBytesPerSide + kEdgeBlockBytes + kWorkingBytes;
    const std::uint64_t largest = std::numeric_limits<std::size_t>::max();
    if (limits.maxPixels > (largest - fixed) / kCoefficientBytesPerPixel) {
        return static_cast<std::size_t>(largest);
    }
    return static_cast<std::size_t>(limits.maxPixels * kCoefficientBytesPerPixel + fixed);
}

bool JpegDecoder::Decode(const std::uint8_t* bytes, std::size_t size, const RowsTarget& target, std::string& error)
{
    return Decode(bytes, size, target, Limits{}, error);
}

bool JpegDecoder::Decode(const std::uint8_t* bytes, std::size_t size, const RowsTarget& target, const Limits& limits,
                         std::string& error)
{
    Trace trace;
    return Decode(bytes, size, target, limits, error, trace);
}

bool JpegDecoder::Decode(const std::uint8_t* bytes, std::size_t size, const RowsTarget& target, const Limits& limits,
                         std::string& error, Trace& trace)
{
    error.clear();
    trace = Trace{};
    if (bytes == nullptr) {
        error = "no bytes";
        return false;
    }
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    MemorySource source{};
    ScanWatch watch{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = &EscapeOnError;
    errors.base.output_message = &KeepMessage;

    const char* failure = nullptr;
    bool decoded = false;
    try {
        decoded = DecodeInto(info, errors, source, watch, bytes, size, target, limits, failure);
    } catch (...) {
        failure = "the picture's memory could not be had";
    }
    trace.scans = info.input_scan_number;
    // A scan whose header the library rejects leaves the row count of the
    // scan before it in place, so only a finished decode is counted anew.
    trace.rows = decoded ? RowsConsumed(info) : watch.rows;
    trace.rowsAllowed = watch.rowsAllowed == std::numeric_limits<std::uint64_t>::max() ? 0 : watch.rowsAllowed;
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        error = failure != nullptr ? failure : "the picture cannot be decoded";
    }
    return decoded;
}
